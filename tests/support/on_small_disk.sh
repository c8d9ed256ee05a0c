#!/bin/sh
# Runs a test on a really full disk: COMMAND in a mount namespace of its own, where an empty
# tmpfs of SIZE (8k, say) is mounted on a new folder, which the test finds in
# BLOCKCALC_FULL_DISK. The mount is gone when the command ends.
#   on_small_disk.sh [--wine WINESERVER] SIZE COMMAND [ARGUMENTS...]
# With --wine, COMMAND runs a Windows program under Wine. A Wine server outside the namespace
# would not see the mount (the server opens the files), so the program gets a Wine prefix and
# server of its own inside it, and the folder as a Windows path.
# Exits 77 (skipped) where no mount namespace can be made.
set -u
wineserver=
if [ "$1" = --wine ]; then
  wineserver=$2
  shift 2
fi
size=$1
shift

# As root a mount namespace needs nothing more; other users need a user namespace too.
if unshare --mount --propagation private true 2>/dev/null; then
  namespace="--mount --propagation private"
elif unshare --user --map-root-user --mount --propagation private true 2>/dev/null; then
  namespace="--user --map-root-user --mount --propagation private"
else
  echo "SKIPPED: no mount namespace can be made here"
  exit 77
fi
disk=$(mktemp -d)
trap 'rmdir "$disk"' EXIT
export BLOCKCALC_DISK_FOLDER="$disk" BLOCKCALC_DISK_SIZE="$size"
export BLOCKCALC_DISK_WINESERVER="$wineserver"

# shellcheck disable=SC2016,SC2086
unshare $namespace /bin/sh -c '
mount -t tmpfs -o "size=$BLOCKCALC_DISK_SIZE,mode=0777" blockcalc-small-disk "$BLOCKCALC_DISK_FOLDER" ||
  { echo "SKIPPED: no tmpfs can be mounted here"; exit 77; }
if [ -z "$BLOCKCALC_DISK_WINESERVER" ]; then
  BLOCKCALC_FULL_DISK=$BLOCKCALC_DISK_FOLDER exec "$@"
fi
WINEPREFIX=$(mktemp -d)
BLOCKCALC_FULL_DISK="Z:$(printf %s "$BLOCKCALC_DISK_FOLDER" | tr / "\\\\")"
export WINEPREFIX BLOCKCALC_FULL_DISK
status=0
"$@" || status=$?
"$BLOCKCALC_DISK_WINESERVER" -k 2>/dev/null
"$BLOCKCALC_DISK_WINESERVER" -w 2>/dev/null
rm -rf "$WINEPREFIX"
exit "$status"' on_small_disk "$@"
