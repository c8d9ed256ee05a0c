# Sourced by the scripts that run the real window: starts a private Xvfb on a free display,
# exports DISPLAY, waits until it answers, and leaves its pid in $xvfb for the caller's trap.
start_xvfb() {
  local number
  for number in $(seq 90 389); do
    [ -e "/tmp/.X$number-lock" ] || break
  done
  Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$number
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}
