#!/usr/bin/env bash
# Each folder of src/ includes only folders of lower tiers (and itself): a lower folder that
# needs something from above is handed it, so every tier builds and tests without those above.
set -euo pipefail
src="$1"
tier() {
  case "$1" in
    platform) echo 0 ;;
    common) echo 1 ;;
    tables) echo 2 ;;
    database) echo 3 ;;
    atlasmove) echo 4 ;;
    app | canvas | labels | controls) echo 5 ;;
    mainwindow | chooser | inspector | info | help) echo 6 ;;
    *) echo -1 ;;
  esac
}
bad=0
for dir in "$src"/*/; do
  from=$(basename "$dir")
  t_from=$(tier "$from")
  if [ "$t_from" -lt 0 ]; then
    echo "unknown folder src/$from" && bad=1
    continue
  fi
  while IFS=: read -r file _ line; do
    to=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    [ "$to" = "$from" ] && continue
    t_to=$(tier "$to")
    if [ "$t_to" -lt 0 ] || [ "$t_to" -ge "$t_from" ]; then
      echo "${file#"$src"/}: $line" && bad=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^#include "[^/"]+/' "$dir" || true)
done
if [ "$bad" -ne 0 ]; then
  echo "includes that cross the layers upwards or sideways are listed above"
  exit 1
fi
echo "layers clean"
