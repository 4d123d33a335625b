#!/usr/bin/env bash
# Builds the viewer and starts it, on the demo atlas where the user has no atlas yet.
# Nothing of the user's is removed, overwritten or replaced here: the demo atlas goes beside the
# viewer only where nothing of an atlas lies there and the support folder the viewer will use
# holds none, and a demo atlas put there that the viewer did not take in is taken away again
# before it could replace an atlas in use.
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

db=ZorData.sqlite
images=Rar_Azodav
# The viewer looks for a delivery beside its executable as the system resolves it.
beside=$(dirname -- "$(readlink -f -- "$bin/divevazud")")
# This script's own names there: its lock, and its note of the demo atlas it put there, which
# the viewer has not taken in while the note still matches what lies there.
run_lock="$beside/.run-sh.lock"
note="$beside/.demo-delivered"

say() { printf 'run.sh: %s\n' "$*" >&2; }
exists() { [[ -e $1 || -L $1 ]]; }

# Qt's QDir::cleanPath of an absolute path, into $cleaned: empty parts and "." go, ".." takes the
# part before it away, and a ".." with none before it stays, as Qt keeps it.
clean_path() {
  local rest=${1#/} part
  local -a parts=()
  while :; do
    part=${rest%%/*}
    case $part in
      '' | .) ;;
      ..)
        if ((${#parts[@]})) && [[ ${parts[-1]} != .. ]]; then
          parts=("${parts[@]:0:${#parts[@]}-1}")
        else
          parts+=(..)
        fi
        ;;
      *) parts+=("$part") ;;
    esac
    [[ $rest == */* ]] || break
    rest=${rest#*/}
  done
  local IFS=/
  cleaned="/${parts[*]}"
}

# The support folder the viewer will use, into $support, found as the viewer finds it: Qt's
# generic data location ($XDG_DATA_HOME when set and not empty, else $HOME/.local/share, an empty
# HOME standing for "/"), cleaned. Empty where the viewer has none (no absolute path, or "/"), and
# where the name is no valid UTF-8, which the viewer would read as another name.
find_support() {
  local data=${XDG_DATA_HOME:-${HOME:-/}/.local/share}
  support=
  printf '%s' "$data" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || return 0
  [[ $data == /* ]] || return 0
  clean_path "$data"
  [[ $cleaned != / ]] || return 0
  support="$cleaned/org.divevazud.DivEvazud"
}

# What the support folder is to the demo atlas, into $support_state: "empty" (a folder the viewer
# can move into, or can make, holding nothing of an atlas), "atlas" (an atlas, half of one, the
# database's companions, or a move's record: in use, or to be settled), or "unusable" (none, no
# folder, or one the viewer cannot write).
look_at_support() {
  local name up
  support_state=unusable
  if [[ -z $support ]]; then
    return 0
  elif exists "$support"; then
    [[ -d $support && -r $support && -w $support && -x $support ]] || return 0
    support_state=empty
    for name in "$db" "$db-wal" "$db-journal" "$db-shm" "$images" .divevazud-move; do
      if exists "$support/$name"; then support_state=atlas; fi
    done
  else
    # The viewer makes it, with the folders above it, in the nearest folder that is there.
    up=$support
    while ! exists "$up"; do
      up=${up%/*}
      up=${up:-/}
    done
    if [[ -d $up && -w $up && -x $up ]]; then support_state=empty; fi
  fi
}

# The first entry beside the viewer that is something of an atlas: the database, its companions,
# the image folder, or any of them under the viewer's private name as it removes it. With
# "others", the database and the image folder themselves are left out.
atlas_beside() {
  local -a names=(-name "$db-wal" -o -name "$db-journal" -o -name "$db-shm"
    -o -name ".$db*.divevazud-discard*" -o -name ".$images.divevazud-discard*")
  if [[ ${1:-} != others ]]; then names+=(-o -name "$db" -o -name "$images"); fi
  find "$beside" -mindepth 1 -maxdepth 1 \( "${names[@]}" \) -print -quit
}

# The first item beside the viewer under the viewer's private name: a removal of its own at work
# or cut off.
private_beside() {
  find "$beside" -mindepth 1 -maxdepth 1 \
    \( -name ".$db*.divevazud-discard*" -o -name ".$images.divevazud-discard*" \) -print -quit
}

# The kinds and identities of the two items in a folder, those there, one line each.
identities() {
  (cd -- "$1" && find "$db" "$images" -maxdepth 0 -printf 'top %p %y %D:%i %B@\n' 2>/dev/null) ||
    true
}

# What stands for the demo atlas's two items in a folder: $digest, of every entry's path, kind,
# identity, size and times (the two items' own change times left out, as a rename changes them),
# and $tops, their identities. Fails where either is missing or anything cannot be read.
fingerprint() {
  exists "$1/$db" && exists "$1/$images" || return 1
  digest=$(cd -- "$1" && find "$db" "$images" \( -path "$db" -o -path "$images" \) \
    -printf '%p\t%y\t%D:%i\t%B@\t%s\t%T@\0' -o -printf '%p\t%y\t%D:%i\t%B@\t%s\t%T@\t%C@\0' |
    LC_ALL=C sort -z | sha256sum) || return 1
  digest=${digest%% *}
  tops=$(identities "$1")
}

# The note, into $note_state: "none", "ours" (with $note_digest, $note_tops and $note_date), or
# "odd": anything else under its name, which is left alone.
read_note() {
  local line
  note_state=none note_digest='' note_tops='' note_date=''
  exists "$note" || return 0
  note_state=odd
  [[ -f $note && ! -L $note && $(stat -c %s -- "$note") -le 4096 ]] || return 0
  while IFS= read -r line; do
    case $line in
      'digest '*) note_digest=${line#digest } ;;
      'delivered '*) note_date=${line#delivered } ;;
      'top '*) note_tops+="$line"$'\n' ;;
    esac
  done <"$note"
  if [[ -n $note_digest && -n $note_tops ]]; then note_state=ours; fi
}

# Renames $1 to $2 where $2 is free and on the same disk, never copying; fails otherwise.
move_no_replace() {
  [[ $(stat -c %d -- "$1") == "$(stat -c %d -- "$(dirname -- "$2")")" ]] || return 1
  mv -n -T -- "$1" "$2" 2>/dev/null || true
  ! exists "$1" && exists "$2"
}

# A visible folder of its own beside the viewer, made into $aside, for what this script takes out
# of the viewer's way and cannot prove to be its demo atlas.
make_aside() {
  local base n=1
  base="$beside/Demo atlas set aside $(date '+%Y-%m-%d %H.%M.%S')"
  aside=$base
  until mkdir -- "$aside" 2>/dev/null; do
    n=$((n + 1))
    ((n < 1000)) || return 1
    aside="$base ($n)"
  done
}

# Moves every entry of the folder $1 into a visible folder of its own, and says where.
keep_visibly() {
  local entry kept=()
  if make_aside; then
    for entry in "$1"/* "$1"/.[!.]* "$1"/..?*; do
      if exists "$entry" && move_no_replace "$entry" "$aside/${entry##*/}"; then
        kept+=("${entry##*/}")
      fi
    done
    rmdir -- "$1" 2>/dev/null || true
  fi
  if exists "$1"; then
    say "it is kept in $1."
  else
    say "it is kept in \"$aside\" (${kept[*]}); delete that folder once you need nothing of it."
  fi
}

# The support folder's own lock, which every viewer takes too as it moves an atlas in: while this
# script holds it, no viewer takes in what lies beside it. Fails where a viewer holds it.
support_fd=
lock_support() {
  if [[ -n $support && -d $support && -r $support ]]; then
    { exec {support_fd}<"$support"; } 2>/dev/null || {
      support_fd=
      return 0
    }
    if ! flock -n "$support_fd"; then
      exec {support_fd}<&-
      support_fd=
      return 1
    fi
  fi
}
unlock_support() {
  if [[ -n $support_fd ]]; then exec {support_fd}<&-; fi
  support_fd=
}

# Folders of this script's own beside the viewer, and what is under way, for an end at any point:
# $made holds the demo atlas being generated, which is removed (generated output); $withdrawn
# holds a demo atlas taken from beside the viewer, never removed unproven, so it is kept under a
# visible name; $half is set while only the database of a delivery is beside the viewer.
made=
withdrawn=
half=
finish() {
  if [[ -n $half ]]; then
    move_no_replace "$beside/$db" "$made/$db" || true
    rm -f -- "$note"
  fi
  half=
  if [[ -n $made ]]; then rm -rf -- "$made"; fi
  made=
  if [[ -n $withdrawn ]] && exists "$withdrawn"; then keep_visibly "$withdrawn"; fi
  withdrawn=
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Takes the demo atlas this script delivered from beside the viewer, as the viewer will not take
# it in ($1 says why): renamed into a folder of this script's own, proven there to be the demo
# atlas as delivered, and only then deleted. Where anything differs, nothing is deleted.
withdraw() {
  local moved=()
  withdrawn=$(mktemp -d "$beside/.demo-withdrawn.XXXXXX")
  if move_no_replace "$beside/$db" "$withdrawn/$db"; then moved+=("$db"); fi
  if move_no_replace "$beside/$images" "$withdrawn/$images"; then moved+=("$images"); fi
  unlock_support
  rm -f -- "$note"
  if ((${#moved[@]} == 2)) && fingerprint "$withdrawn" && [[ $digest == "$note_digest" ]]; then
    rm -rf -- "${withdrawn:?}/$db" "${withdrawn:?}/$images"
    rmdir -- "$withdrawn"
    withdrawn=
    say "the demo atlas put beside the viewer on $note_date, which the viewer did not take in," \
      "is taken away again, as $1."
    return 0
  fi
  say "the demo atlas put beside the viewer on $note_date, which the viewer did not take in," \
    "changed as it was taken away ($1); nothing of it is deleted:"
  finish
}

# Puts a demo atlas that changed since it was delivered out of the viewer's way, with the
# database's companions, under a visible name: nothing of it is deleted.
set_aside_changed() {
  local name
  withdrawn=$(mktemp -d "$beside/.demo-changed.XXXXXX")
  for name in "$db" "$db-wal" "$db-journal" "$db-shm" "$images"; do
    if exists "$beside/$name"; then move_no_replace "$beside/$name" "$withdrawn/$name" || true; fi
  done
  rm -f -- "$note"
  say "the demo atlas put beside the viewer on $note_date was not taken in and has changed" \
    "since; it is taken out of the viewer's way, so that it replaces no atlas (to have the" \
    "viewer take it in, put its items back beside the viewer):"
  finish
}

# Generates the demo atlas into a folder of this script's own and puts both halves beside the
# viewer, noted first, where that still holds no atlas and the support folder none.
deliver() {
  made=$(mktemp -d "$beside/.demo-atlas.XXXXXX")
  "$bin/tools/make_demo_atlas" "$made" {run_lock_fd}<&-
  if ! fingerprint "$made"; then
    say "the demo atlas generator did not write $db and $images."
    return 1
  fi
  if ! lock_support; then
    say "another viewer is moving an atlas into $support; no demo atlas is put beside the viewer."
    return 0
  fi
  look_at_support
  if [[ $support_state != empty || -n $(atlas_beside) ]] || exists "$note"; then
    say "the support folder or the folder of the viewer changed meanwhile; no demo atlas is put" \
      "beside the viewer."
    return 0
  fi
  local written
  written=$(mktemp "$beside/.demo-delivered.XXXXXX")
  printf '%s\n' "# run.sh's note of the demo atlas it put beside the viewer" \
    "delivered $(date '+%Y-%m-%d %H.%M.%S')" "digest $digest" "$tops" >"$written"
  if ! move_no_replace "$written" "$note"; then
    rm -f -- "$written"
    say "the demo atlas could not be noted; it is not put beside the viewer."
    return 0
  fi
  # Both halves arrive together, so the viewer never finds half of the demo atlas.
  if move_no_replace "$made/$db" "$beside/$db"; then
    half=yes
    if move_no_replace "$made/$images" "$beside/$images"; then
      half=
      say "the demo atlas is put beside the viewer; the viewer moves it into $support."
      return 0
    fi
  fi
  finish
  rm -f -- "$note"
  say "the demo atlas could not be put beside the viewer."
}

demo_step() {
  find_support
  look_at_support
  if ! lock_support; then
    say "another viewer is moving an atlas into $support; the demo atlas is left as it is."
    return 0
  fi
  read_note
  if [[ $note_state == odd ]]; then
    say "$note is not this script's note; no demo atlas is put beside the viewer or taken away" \
      "until it is removed."
    return 0
  fi
  # A move into the support folder, or a removal beside the viewer, that the viewer is to settle:
  # what lies beside it is part of that, and stays as it is.
  if [[ $support_state == atlas ]] && exists "$support/.divevazud-move" ||
    [[ -n $(private_beside) ]]; then
    return 0
  fi
  if [[ $note_state == ours ]]; then
    local line mine=
    if fingerprint "$beside" && [[ $digest == "$note_digest" ]]; then
      mine=whole
    else
      # Either item beside the viewer still the one delivered, or neither.
      while IFS= read -r line; do
        if [[ -n $line ]] && grep -qxF -- "$line" <<<"$note_tops"; then mine=changed; fi
      done <<<"$(identities "$beside")"
    fi
    case $mine in
      whole)
        if [[ $support_state == empty && -z $(atlas_beside others) ]]; then
          say "the demo atlas put beside the viewer on $note_date is still there; the viewer" \
            "moves it into $support."
          return 0
        fi
        case $support_state in
          atlas) withdraw "the support folder holds an atlas" ;;
          empty) withdraw "more of an atlas lies beside the viewer" ;;
          *) withdraw "the viewer has no support folder it can move it into" ;;
        esac
        ;;
      changed) set_aside_changed ;;
      # Taken in by the viewer, or taken away by the user: the note stands for nothing now.
      *) rm -f -- "$note" ;;
    esac
  fi
  if [[ $support_state == empty && -z $(atlas_beside) ]]; then
    unlock_support
    deliver
  fi
}

if exists "$run_lock" && [[ ! -f $run_lock || -L $run_lock ]]; then
  say "$run_lock is no file of this script's; the demo atlas is left out until it is removed."
else
  # Two runs at once take turns over the demo atlas.
  exec {run_lock_fd}>>"$run_lock"
  if ! flock -n "$run_lock_fd"; then
    say "waiting for another ./run.sh to finish with the demo atlas…"
    flock "$run_lock_fd"
  fi
  demo_step
  unlock_support
  finish
  # The viewer holds neither lock.
  exec {run_lock_fd}>&-
fi
trap - EXIT INT TERM HUP
exec "$bin/divevazud" "$@"
