#!/usr/bin/env bash
# "Печать" in the real blockcalc.exe under Wine, which hands Windows print jobs to CUPS: with
# a print spooler of the test's own as the default printer, one job named "Расчет" arrives,
# and its text is the report the window shows.
#   check_print.sh WINE EXE EXPECTED_REPORT
# Needs xdotool, xclip, cupsd and lpadmin, and Ghostscript to read the job back (scripts/
# install-deps.sh windows installs them; it fails without), and a display (exit 77, skipped,
# without one).
set -euo pipefail
wine=$1 exe=$2 expected=$3

export PATH=$PATH:/usr/sbin
for tool in xdotool xclip cupsd lpadmin lpstat gs; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no display"; exit 77; }

work=$(mktemp -d)
app_pid= cupsd_pid=
# cupsd writes its state files as it shuts down: wait for it before removing its folder.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  (sleep 10 && kill -9 "$1") >/dev/null 2>&1 &
  local watchdog=$!
  wait "$1" 2>/dev/null || true
  kill "$watchdog" 2>/dev/null || true
}
cleanup() {
  stop "$app_pid"
  stop "$cupsd_pid"
  rm -rf "$work" || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ ! -f "$work/cups/logs/error_log" ] || tail -n 20 "$work/cups/logs/error_log"
  exit 1
}

# The private spooler: every file it writes is under $work/cups, and Wine reaches it through
# CUPS_SERVER like any CUPS client.
cups=$work/cups
mkdir -p "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/logs"
cat >"$cups/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $cups
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
AccessLog $cups/logs/access_log
ErrorLog $cups/logs/error_log
PageLog $cups/logs/page_log
Printcap $cups/printcap
CONF
cat >"$cups/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel warn
PreserveJobFiles Yes
PreserveJobHistory Yes
PageLogFormat %j %p %{job-name}
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
export CUPS_SERVER=$cups/cups.sock CUPS_SERVERROOT=$cups
unset PRINTER LPDEST
cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$work/cupsd.log" 2>&1 &
cupsd_pid=$!
# lpstat -r succeeds whether or not the scheduler runs: its answer says which.
for _ in $(seq 100); do
  LC_ALL=C lpstat -r 2>/dev/null | grep -qx 'scheduler is running' && break
  sleep 0.1
done
lpadmin -p Test -v file:///dev/null -m raw -E 2>/dev/null || fail "lpadmin could not add a queue"
lpadmin -d Test || fail "lpadmin could not make the queue the default"

cp "$exe" "$work/blockcalc.exe"
cd "$work"
"$wine" blockcalc.exe >"$work/out.log" 2>&1 &
app_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name 'Калькулятор полистиролбетонных блоков' 2>/dev/null |
    head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the window did not open"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
key() { xdotool key --window "$window" --delay 60 "$@"; }
type_text() { xdotool type --window "$window" --delay 60 "$1"; }
# Presses the keys given, then Ctrl+C, until the clipboard holds a line with the text $1 (any
# text for ""): Wine passes keys on only once it has made the window the one in front, which
# takes longer the busier the machine is, and a copy changes nothing.
copied() {  # text [keys...]
  local text=$1
  shift
  for _ in $(seq 50); do
    echo -n | xclip -selection clipboard >/dev/null 2>&1
    key "$@" ctrl+c 2>/dev/null
    for _ in 1 2 3 4 5; do
      sleep 0.1
      xclip -selection clipboard -o 2>/dev/null | grep -qF -- "$text" && return 0
    done
  done
  return 1
}
# The first field has the focus: once its text can be copied, the window takes keys.
copied "" ctrl+a || fail "the window takes no keys"

key ctrl+a; type_text 10
key Tab ctrl+a; type_text 12,5
key Tab ctrl+a; type_text 2,7
key Return
# From the height field back past the length field to the report box, which holds the report
# once Enter has calculated, and on to "Печать".
key shift+Tab shift+Tab shift+Tab
copied "$(head -n1 "$expected")" ctrl+a || fail "no report before printing"
key shift+Tab Return

job=
for _ in $(seq 300); do
  job=$(ls "$cups/spool"/d*-001 2>/dev/null | head -n1 || true)
  [ -n "$job" ] && grep -q ' Test ' "$cups/logs/page_log" 2>/dev/null && break
  sleep 0.1
done
[ -n "$job" ] || fail "no job reached the spooler"
[ "$(ls "$cups/spool"/d*-001 | wc -l)" -eq 1 ] || fail "more than one job"
# The program names the job "Расчет". Wine 8 hands CUPS the name in a buffer of two bytes per
# UTF-16 unit, terminator included, which the six Cyrillic letters in UTF-8 (twelve bytes)
# overflow by one: CUPS receives "Расче", and then whatever bytes follow the buffer until a
# zero (seen: none, and "��O"). Any other name is ours.
name=$(sed -n 's/^[0-9]* Test //p' "$cups/logs/page_log")
[ "$name" = "Расчет" ] || [[ "$name" == "Расче"* ]] || fail "job name «$name»"

# The job is what Wine's printer driver made of the page; its text must hold every line.
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile="$work/job.txt" "$job" 2>/dev/null ||
  fail "Ghostscript could not read the job ($(file -b "$job"))"
missing=0
while IFS= read -r line; do
  [ -z "$line" ] && continue
  if ! grep -qF -- "$(echo "$line" | tr -s ' ')" <(tr -s ' ' <"$work/job.txt"); then
    echo "not printed: $line"
    missing=1
  fi
done <"$expected"
[ "$missing" -eq 0 ] || { cat "$work/job.txt"; fail "the printed text lacks lines of the report"; }
echo "PASS: one job \"Расчет\" with the report's text"
