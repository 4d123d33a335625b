#!/usr/bin/env bash
# Thumbnails of 99 JPEG pictures of 2048 x 2048: this system's thumbnail pass against
# vipsthumbnail making thumbnails of the same files at the same size, in one run.
# Usage: bench/thumbs_vs_vips.sh BENCH_BUILD_DIR   (built with -DDIVEVAZUD_BENCH=ON)
set -euo pipefail
bin="${1:?bench build folder}/bench/bench_thumbs"
[[ -x "$bin" ]] || { echo "build the bench_thumbs target first" >&2; exit 1; }
if ! command -v vipsthumbnail >/dev/null; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends libvips-tools
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" --make-pictures="$work/series" 99 2048
mkdir -p "$work/vips"
# Warm the file cache for both, so neither pays the first read from disk.
cat "$work"/series/*.jpg >/dev/null
read -r ours made < <("$bin" --thumbs-folder="$work/series")
[[ "$made" == 99 ]] || { echo "only $made of 99 thumbnails made" >&2; exit 1; }
start=$(date +%s%N)
vipsthumbnail --size 200x200 -o "$work/vips/%s.jpg" "$work"/series/*.jpg
end=$(date +%s%N)
vips=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
ratio=$(awk -v a="$ours" -v b="$vips" 'BEGIN { printf "%.2f", a / b }')
echo "thumbnails: ours $ours s, vipsthumbnail $vips s, ratio $ratio"
