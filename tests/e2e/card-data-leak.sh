#!/usr/bin/env bash
# Pays through the sample host with a test card that the sandbox's bank page asks about, and with a
# stored card and its CVV, then fails when the card's number, its CVV or the name on it shows anywhere
# outside the checkout: on stdout or stderr, or in any file the run left under its home, data, runtime
# and temporary folders, as UTF-8 or UTF-16 text. The folders are fresh for each run, so every file in
# them is one it wrote.
# usage: card-data-leak.sh [RUNNER] HOST_APP (the sanitizer build runs the host through its runner)
set -uo pipefail
host_app=("$@")
number=5555111111111145
cvv=8642
name="Zephyrine Quillfeather"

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

# The search must find what it looks for: each secret alone, in each encoding.
mkdir "$work/canaries"
for secret in number cvv name; do
  printf 'before %s after' "${!secret}" >"$work/canaries/$secret-utf8"
  printf 'before %s after' "${!secret}" | sed 's/./&\x00/g' >"$work/canaries/$secret-utf16"
done
if [[ $(holders "$work/canaries" | wc -l) -ne 6 ]]; then
  echo "FAILED: the search does not find the secrets" >&2
  exit 1
fi

# Pays once with the host options after the road's name, in fresh folders, and fails when a secret shows
# in what the run left.
pay_and_search() {
  local road=$1
  shift
  rm -rf "$run" "$work/out"
  mkdir -p "$run/home" "$run/data" "$run/runtime" "$run/tmp" "$work/out"
  chmod 700 "$run/runtime"
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$run/home" XDG_DATA_HOME="$run/data" XDG_RUNTIME_DIR="$run/runtime" \
    TMPDIR="$run/tmp" "${host_app[@]}" "$@" >"$work/out/stdout" 2>"$work/out/stderr"
  local status=$?
  cat "$work/out/stdout"
  if ((status != 0)) || ! grep -q '^{"result":"payment_successfull"' "$work/out/stdout"; then
    echo "FAILED: the payment did not go through (status $status)" >&2
    cat "$work/out/stderr" >&2
    exit 1
  fi
  if [[ -z $(find "$run/data" -type f) ]]; then
    echo "FAILED: the run kept nothing in its data folder, so the search proves nothing about it" >&2
    exit 1
  fi
  local found
  found=$(holders "$work/out" "$run")
  if [[ -n $found ]]; then
    echo "FAILED: card data found in:" >&2
    sed "s|^$work/||" <<<"$found" >&2
    exit 1
  fi
  echo "No card data in stdout, stderr or the $(find "$run" -type f | wc -l) files the run wrote ($road)."
}

pay_and_search "card entry" --pay credit --card "$number" --cvv "$cvv" --card-name "$name"
# A stored card: only its CVV is typed.
pay_and_search "stored card" --pay savedcard --cvv "$cvv"
