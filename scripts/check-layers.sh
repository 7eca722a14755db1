#!/usr/bin/env bash
# Fails when the folders under src/ include each other in a cycle: each folder is a layer, and
# includes may only point down. Prints the loop that tsort finds.
set -uo pipefail
cd "$(dirname "$0")/../src" || exit 1
pairs=""
for dir in */*/; do
  from=${dir%/}
  for to in $(grep -rhoE '#include "(checkout|platform)/[A-Za-z_]+/' "$dir" | sed -E 's/#include "//; s#/$##' | sort -u); do
    [[ $to == "$from" ]] || pairs+="$from $to"$'\n'
  done
done
loops=$(tsort <<<"$pairs" 2>&1 >/dev/null)
if [[ -n $loops ]]; then
  echo "Include cycle between folders:"
  echo "$loops"
  exit 1
fi
echo "No include cycle between the $(ls -d */*/ | wc -l) folders of src/."
