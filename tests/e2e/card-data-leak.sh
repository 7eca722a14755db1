#!/usr/bin/env bash
# Pays through the sample host with a test card that the sandbox's bank page asks about, and with a
# stored card and its CVV, then fails when the card's number, its CVV or the name on it shows anywhere
# outside the checkout: on stdout or stderr, or in any file the run left under its home, data, runtime
# and temporary folders, as UTF-8 or UTF-16 text. The folders are fresh for each run, so every file in
# them is one it wrote. A failure names the road and the check that failed; what it shows of the host's
# output never holds card data.
# usage: card-data-leak.sh SECONDS [RUNNER] HOST_APP (SECONDS: the most one run of the host may take, its
# scripted customer's own give-up and its start and end; the sanitizer build runs the host through its runner)
set -uo pipefail
run_seconds=$1
shift
host_app=("$@")
number=5555111111111145
cvv=8642
name="Zephyrine Quillfeather"
# The scripted customer picks March of next year on the card's expiry lists.
expiry_year=$(($(date +%Y) + 1))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=$work/run

# `text` as a Perl pattern of its UTF-16 (little-endian) bytes: every byte as \xHH, then \x00.
utf16_pattern() {
  printf '%s' "$1" | od -An -tx1 -v | tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//; s/ /\\x00\\x/g; s/^/\\x/; s/$/\\x00/'
}
utf16_any="($(utf16_pattern "$number")|$(utf16_pattern "$cvv")|$(utf16_pattern "$name"))"

# The files below the folders (or the files) named that hold one of the secrets, in either encoding.
holders() {
  {
    LC_ALL=C grep -rlaF -e "$number" -e "$cvv" -e "$name" "$@"
    LC_ALL=C grep -rlaP "$utf16_any" "$@"
  } | sort -u
}

# What a failure shows passes through `redacted`, which leaves out every line holding the card's data in
# any way a program might write it: the secrets in either encoding, the number in groups, a word of the
# name in any case, the expiry as month and year.
grouped_number=$(sed 's/./&[ -]?/g; s/\[ -\]?$//' <<<"$number")
expiry="0?3 ?[/-] ?(20)?${expiry_year: -2}|(20)?${expiry_year: -2} ?[/-] ?0?3"
card_data="$grouped_number|$cvv|(?i:${name// /|})|$expiry|$utf16_any"
left_out="(a line holding card data, left out)"
redacted() { CARD_DATA=$card_data LEFT_OUT=$left_out LC_ALL=C perl -pe '$_ = "$ENV{LEFT_OUT}\n" if /$ENV{CARD_DATA}/'; }

# Says which road and which check failed, then what the host printed, card data left out, and fails.
fail() {
  echo "FAILED ($1): $2" >&2
  local stream
  for stream in stdout stderr; do
    if [[ -s $work/out/$stream ]]; then
      echo "--- the host's $stream:" >&2
      redacted <"$work/out/$stream" >&2
    fi
  done
  exit 1
}

# The search must find what it looks for: each secret alone, in each encoding. And a failure must show
# none of it: every line of the canaries, and of the other ways of writing the card, is left out.
mkdir "$work/canaries" "$work/out"
for secret in number cvv name; do
  printf 'before %s after' "${!secret}" >"$work/canaries/$secret-utf8"
  printf 'before %s after' "${!secret}" | sed 's/./&\x00/g' >"$work/canaries/$secret-utf16"
done
if [[ $(holders "$work/canaries" | wc -l) -ne 6 ]]; then
  fail "the search" "it does not find the secrets"
fi
printf 'before %s after\n' "${number:0:4} ${number:4:4} ${number:8:4} ${number:12:4}" \
  "${number:0:4}-${number:4:4}-${number:8:4}-${number:12:4}" "${name^^}" "${name%% *}" "${name##* }" \
  "03/$expiry_year" "3/${expiry_year: -2}" "$expiry_year-03" >"$work/canaries/other-forms"
for canary in "$work/canaries"/*; do
  if [[ -n $(redacted <"$canary" | grep -avxF "$left_out") ]]; then
    fail "the failure report" "it would show card data"
  fi
done

# Pays once with the host options after the road's name, in fresh folders, and fails when a secret shows
# in what the run left.
pay_and_search() {
  local road=$1
  shift
  rm -rf "$run" "$work/out"
  mkdir -p "$run/home" "$run/data" "$run/runtime" "$run/tmp" "$work/out"
  chmod 700 "$run/runtime"
  timeout --kill-after=10 "$run_seconds" env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$run/home" \
    XDG_DATA_HOME="$run/data" XDG_RUNTIME_DIR="$run/runtime" TMPDIR="$run/tmp" "${host_app[@]}" "$@" \
    >"$work/out/stdout" 2>"$work/out/stderr"
  local status=$?
  local found
  found=$(holders "$work/out" "$run")
  if [[ -n $found ]]; then
    fail "$road" "card data found in: $(sed "s|^$work/||" <<<"$found" | redacted | paste -sd ' ')"
  fi
  if ((status == 124 || status == 137)); then
    fail "$road" "the host did not end within $run_seconds s"
  fi
  if ((status != 0)) || ! grep -q '^{"result":"payment_successfull"' "$work/out/stdout"; then
    local gave_up
    gave_up=$(grep -a '^host-app: the scripted customer' "$work/out/stderr" | redacted)
    fail "$road" "the payment did not go through (exit status $status)${gave_up:+: $gave_up}"
  fi
  if [[ -z $(find "$run/data" -type f) ]]; then
    fail "$road" "the run kept nothing in its data folder, so the search proves nothing about it"
  fi
  redacted <"$work/out/stdout"
  echo "No card data in stdout, stderr or the $(find "$run" -type f | wc -l) files the run wrote ($road)."
}

pay_and_search "card entry" --pay credit --card "$number" --cvv "$cvv" --card-name "$name"
# A stored card: only its CVV is typed.
pay_and_search "stored card" --pay savedcard --cvv "$cvv"
