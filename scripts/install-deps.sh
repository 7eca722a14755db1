#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, and any named as arguments (the
# fuzz build's compiler), and generates the comma-decimal locale de_DE.UTF-8 that `make test-locale` runs
# in; does nothing when all are there. apt's and locale-gen's own output goes to a log file; the terminal
# gets what is installed, how long it may take and how it went.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config # compiler and build; pkg-config finds ICU and cpp-httplib
  qt6-base-dev qt6-svg-dev qt6-webengine-dev   # Qt: widgets, network, SVG images, the web view
  libssl-dev nlohmann-json3-dev libicu-dev     # field encryption and hashes, JSON, text handling
  libcurl4-openssl-dev                         # the gateway client's HTTP transport
  libcpp-httplib-dev                           # the sandbox gateway's server
  libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
  fonts-dejavu-core                            # a font for text drawn offscreen (tests, screenshots)
  xvfb xdotool                                 # the desktop tests: a virtual display and real input
  dbus at-spi2-core                            # ... and, when asked for, a screen reader's accessibility bus
  libx11-dev                                   # the X server's key repeat delay and rate, read by the key guard
  locales                                      # de_DE.UTF-8 for the tests and demos in a comma-decimal locale
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
test_locale=de_DE.UTF-8
# `locale -a` spells it de_DE.utf8.
has_test_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; }
if ((${#missing[@]} == 0)) && has_test_locale; then
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing: the Debian packages ${missing[*]:-(none)}, or the locale $test_locale." >&2
    echo "Installing them needs root, and sudo is not available here. As root, run:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]} locales" >&2
    echo "  sed -i 's/^# *\($test_locale UTF-8\)/\1/' /etc/locale.gen && locale-gen" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  as_root=(sudo)
fi

log=$(mktemp "${TMPDIR:-/tmp}/paywithtarnwick-install-deps.XXXXXX.log")
# Runs apt with its output in the log; on failure shows the log's end and where the whole of it is.
apt_quietly() {
  if ! DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "$@" >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "apt-get $1 failed; its whole output is in $log" >&2
    exit 1
  fi
}

# Installs what is missing, with a word on the size and the time it takes.
install_missing() {
  ((${#missing[@]})) || return 0
  echo "Installing the Debian packages the build needs: ${missing[*]}"
  echo "apt's whole output goes to $log"
  echo "Updating the package lists..."
  apt_quietly update
  plan=$(LANG=C "${as_root[@]}" apt-get install --assume-no "${missing[@]}" 2>&1 || true)
  count=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' <<<"$plan")
  size=$(sed -n 's/^Need to get \(.*\) of archives\./\1/p' <<<"$plan")
  echo "apt installs ${count:-some} packages in all (these and what they need), ${size:-nothing} to download."
  if ((${count:-0} >= 100)); then
    echo "On a fresh machine (about 400 packages, 330 MB) that takes 5 to 20 minutes, depending on the network..."
  fi
  started=$SECONDS
  apt_quietly install -y "${missing[@]}"
  echo "Installed in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s."
}

# Enables the locale in /etc/locale.gen (uncommented, or added when the list lacks it) and generates it.
generate_test_locale() {
  has_test_locale && return 0
  echo "Generating the locale $test_locale (the locale stage's comma-decimal locale)..."
  "${as_root[@]}" sed -i "s/^# *\($test_locale UTF-8\)\$/\1/" /etc/locale.gen
  grep -qx "$test_locale UTF-8" /etc/locale.gen || echo "$test_locale UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  if ! "${as_root[@]}" locale-gen >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "locale-gen failed; its whole output is in $log" >&2
    exit 1
  fi
}

install_missing
generate_test_locale
