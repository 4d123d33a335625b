#!/usr/bin/env bash
# Builds the viewer and starts it on the demo atlas.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
bin=build/release
# Configured once; after that the build runs CMake again by itself when a CMakeLists.txt changed.
# Ninja tells an up-to-date build in a fraction of the time make takes; a folder configured
# earlier keeps the generator it has.
if [ ! -f "$bin/Makefile" ] && [ ! -f "$bin/build.ninja" ]; then
  generator=()
  if [ ! -f "$bin/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S . -B "$bin" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DDIVEVAZUD_TESTS=OFF
fi
cmake --build "$bin" -j "$(nproc)" --target divevazud make_demo_atlas
support="${XDG_DATA_HOME:-$HOME/.local/share}/org.divevazud.DivEvazud"
# Without an atlas in the support folder, the demo atlas is put beside the viewer; the viewer's
# own start-up moves it into the support folder. An atlas already in place is never touched.
if [ ! -e "$support/ZorData.sqlite" ] &&
  { [ ! -e "$bin/ZorData.sqlite" ] || [ ! -e "$bin/Rar_Azodav" ]; }; then
  staging="$bin/.demo-atlas"
  rm -rf "$staging" "$bin/Rar_Azodav" "$bin/ZorData.sqlite"
  "$bin/tools/make_demo_atlas" "$staging"
  # Both halves arrive together, so the viewer never finds half a delivery.
  mv "$staging/Rar_Azodav" "$bin/Rar_Azodav"
  mv "$staging/ZorData.sqlite" "$bin/ZorData.sqlite"
  rm -rf "$staging"
fi
exec "$bin/divevazud" "$@"
