#!/usr/bin/env bash
# Builds the viewer and starts it on the demo atlas.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDIVEVAZUD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
bin=build/release
support="${XDG_DATA_HOME:-$HOME/.local/share}/org.divevazud.DivEvazud"
# The viewer's own start-up moves an atlas found beside it into the support folder;
# a user's atlas already in place is never overwritten.
if [ ! -f "$support/ZorData.sqlite" ] && [ -x "$bin/tools/make_demo_atlas" ]; then
  if [ ! -f "$bin/ZorData.sqlite" ]; then
    "$bin/tools/make_demo_atlas" "$bin"
  fi
fi
exec "$bin/divevazud" "$@"
