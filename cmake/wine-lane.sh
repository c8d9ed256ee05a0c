#!/bin/sh
# Runs a test that shows windows (under Wine, or on X) on the lane ctest gave it: scripts/test-windows.sh
# makes each lane an X display and a Wine prefix of its own and hands them out as ctest's
# resource "display", so tests on different lanes run side by side without taking the focus
# from each other or sharing a Wine server.
#   wine-lane.sh COMMAND [ARGUMENTS...]
# Run by ctest without the lanes (no list of them given), the tests of one display wait
# for each other instead.
set -u
lane=
case "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" in
id:*)
  lane=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
  lane=${lane%%,*}
  ;;
esac
case "$lane" in
*[!0-9]* | '') lane= ;;
esac
if [ -n "$lane" ]; then
  eval "display=\${BLOCKCALC_LANE_${lane}_DISPLAY:-}"
  eval "prefix=\${BLOCKCALC_LANE_${lane}_WINEPREFIX:-}"
  if [ -z "$display" ]; then
    echo "wine-lane: lane $lane has no display" >&2
    exit 1
  fi
  export DISPLAY="$display"
  [ -z "$prefix" ] || export WINEPREFIX="$prefix"
  exec "$@"
fi
lock=${TMPDIR:-/tmp}/blockcalc-display-$(printf '%s' "${DISPLAY:-none}" | tr -c 'A-Za-z0-9' _).lock
exec flock "$lock" "$@"
