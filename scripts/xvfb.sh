# shellcheck shell=bash
# Sourced by the scripts that run the real window: starts a private Xvfb, exports DISPLAY and
# leaves its pid in $xvfb for the caller's trap.
#
# Xvfb picks a free display itself and writes its number to -displayfd once it accepts
# clients, so there is neither a race with another server for a display nor a wait that polls.
start_xvfb() {
  local dir number=
  dir=$(mktemp -d)
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
  xvfb=$!
  # EOF (Xvfb died before it was ready) or the timeout leaves the number empty.
  read -r -t 10 number <"$dir/display" || true
  rm -rf "$dir"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    kill "$xvfb" 2>/dev/null || true
    return 1
  fi
  export DISPLAY=:$number
}
