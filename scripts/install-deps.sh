#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. One query tells
# which are installed, so a machine that has them all passes in a fraction of a second.
set -euo pipefail
packages=(cmake g++ ninja-build qt6-base-dev qt6-declarative-dev qt6-speech-dev
          qt6-speech-flite-plugin libqt6sql6-sqlite qt6-image-formats-plugins libgtest-dev
          libbenchmark-dev sqlite3 libsqlite3-dev fonts-dejavu-core fonts-noto-cjk xvfb xauth x11-utils x11-xserver-utils openbox xdotool clang
          libclang-rt-14-dev)
# Packages never installed are missing from the answer (dpkg-query then exits 1).
declare -A installed=()
while read -r name want ok state; do
  [ "$ok $state" = "ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
