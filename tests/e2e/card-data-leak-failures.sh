#!/usr/bin/env bash
# The card data check against a stand-in for the sample host that fails on one road, a case each: the
# check must fail, say which road and which check failed (and the step the customer did not get to), and
# show nothing the stand-in wrote of the card, in whatever form it wrote it.
# usage: card-data-leak-failures.sh CHECK
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in pays on every road but the one STAND_IN names ("MODE HOW"), where it fails as HOW says.
# What it writes of the card it also lists in SHOWN, a line each.
cat >"$work/host" <<'HOST'
#!/usr/bin/env bash
declare -A option
while (($#)); do option[$1]=${2-}; shift 2; done
show() { printf '%s\n' "$@" >>"$SHOWN"; printf 'host-app: typed %s\n' "$@" >&2; }
card=${option[--card]-}
if [[ ${option[--pay]} == "${STAND_IN% *}" ]]; then
  case ${STAND_IN#* } in
  gives-up)
    show "${card:0:4} ${card:4:4} ${card:8:4} ${card:12:4}" "${option[--card-name]^^}" "03/$(($(date +%Y) + 1))"
    echo 'host-app: the scripted customer did not get to "bank-page" within 45 s' >&2
    exit 1
    ;;
  leaks) show "${option[--cvv]}" ;;
  hangs) sleep 60 ;;
  esac
fi
mkdir -p "$XDG_DATA_HOME/host-app" && echo '{}' >"$XDG_DATA_HOME/host-app/KeyStore.json"
echo '{"result":"payment_successfull"}'
HOST
chmod +x "$work/host"

# Each case: the stand-in's failure | the check's exit status | a line the check must print.
cases=(
  "none pays|0|No card data in stdout, stderr or the 1 files the run wrote (stored card)."
  "credit gives-up|1|FAILED (card entry): the payment did not go through (exit status 1): host-app: the scripted customer did not get to \"bank-page\" within 45 s"
  "savedcard leaks|1|FAILED (stored card): card data found in: out/stderr"
  "credit hangs|1|FAILED (card entry): the host did not end within 2 s"
)
failed=0
for case in "${cases[@]}"; do
  IFS='|' read -r stand_in expected_status expected_line <<<"$case"
  : >"$work/shown"
  STAND_IN=$stand_in SHOWN=$work/shown "$check" 2 "$work/host" >"$work/output" 2>&1
  status=$?
  problems=()
  ((status == expected_status)) || problems+=("it exited with $status")
  grep -qxF "$expected_line" "$work/output" || problems+=("it did not say: $expected_line")
  while IFS= read -r shown; do
    grep -qF "$shown" "$work/output" && problems+=("it showed card data the stand-in wrote")
  done <"$work/shown"
  if ((${#problems[@]})); then
    failed=1
    for problem in "${problems[@]}"; do
      echo "FAILED ($stand_in): $problem" >&2
    done
  else
    echo "passed ($stand_in)"
  fi
done
exit $failed
