#!/usr/bin/env bash
# Builds the viewer and starts it, on the demo atlas where the user has no atlas yet.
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
# The generator puts the demo atlas in use through the viewer's own code, only where the support
# folder holds nothing of an atlas and nothing of one lies beside the viewer, and says in a line
# what it did or why not (exit 1: it failed). Whatever becomes of it, the viewer starts.
"$bin/tools/make_demo_atlas" --install "$bin/divevazud" || [ $? -eq 1 ] ||
  echo "run.sh: the demo atlas step ended unexpectedly; the viewer starts without it." >&2
exec "$bin/divevazud" "$@"
