#!/usr/bin/env bash
# The console over a real terminal (tmux): text, colours, keys, the magnifier band, a small
# window, and the terminal put back after a normal end, SIGTERM and a crash; then the
# plain-stream console of a pipe.
set -uo pipefail
build=${1:?build dir}
demo="$build/bin/consoledemo"
[ -x "$demo" ] || { echo "missing $demo"; exit 1; }
export TERM=${TERM:-xterm-256color}
[ "$TERM" = dumb ] && export TERM=xterm-256color
work=$(mktemp -d)
socket="lvconsole$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
export AUDIRA_CONFIG="$work/config" AUDIRA_SYSTEM="$work/system"

failures=0
passes=0
check() {  # check NAME COMMAND...
  if "${@:2}"; then passes=$((passes + 1)); else echo "FAIL: $1"; failures=$((failures + 1)); fi
}
screen() { tm capture-pane -p -t t; }
wait_for() {  # wait_for PATTERN: the pane shows a line matching it within 5 s
  for _ in $(seq 50); do screen | grep -qE -- "$1" && return 0; sleep 0.1; done
  echo "--- screen while waiting for: $1"; screen; return 1
}
wait_gone() {  # wait_gone PATTERN: no line of the pane matches it within 5 s
  for _ in $(seq 50); do screen | grep -qE -- "$1" || return 0; sleep 0.1; done
  echo "--- screen still showing: $1"; screen; return 1
}
run_in_pane() { tm send-keys -t t "clear; $1" Enter; }
keys() { for k in "$@"; do tm send-keys -t t "$k"; sleep 0.05; done; }

tm -f /dev/null new-session -d -x 100 -y 30 -s t "env PS1='$ ' bash --norc --noprofile"
tm set -g escape-time 10 >/dev/null
sleep 0.3
run_in_pane "stty -g > $work/before"
sleep 0.3

# Text and colours.
run_in_pane "$demo; echo rc=\$?; stty -g > $work/after"
check "text shown" wait_for '^Tecle: ?$'
check "accented text as UTF-8" wait_for '^Ação € fim'
colours=$(tm capture-pane -p -e -t t)
check "yellow on blue from the palette" grep -q $'38;2;255;255;0m\e\\[48;2;0;0;255mAmarelo no azul' <<<"$colours"
# tmux writes a colour only where it changes: white on black from the top, unchanged down to
# "Texto branco".
check "white on black" grep -q $'^\e\\[38;2;255;255;255m\e\\[48;2;0;0;0m' <<<"$(head -1 <<<"$colours")"
check "white on black text" test "$(sed -n 5p <<<"$colours")" = "Texto branco"
check "screen starts at the top-left" test "$(screen | sed -n 5p)" = "Texto branco"

# Keys.
keys Down C-Down M-a M-1 F5 C-F12 é C-Enter BSpace S-IC C-IC Home PPage Tab C-a
check "Down" wait_for '^Tecle: codes: 0 80$'
check "Ctrl+Down" wait_for '^Tecle: codes: 0 114$'
check "Alt+A" wait_for '^Tecle: codes: 0 30$'
check "Alt+1" wait_for '^Tecle: codes: 0 120$'
check "F5" wait_for '^Tecle: codes: 0 63$'
check "Ctrl+F12" wait_for '^Tecle: codes: 0 105$'
check "e acute" wait_for '^Tecle: codes: 233$'
check "Ctrl+Enter" wait_for '^Tecle: codes: 10$'
check "Backspace" wait_for '^Tecle: codes: 8$'
check "Shift+Insert" wait_for '^Tecle: codes: 0 254$'
check "Ctrl+Insert" wait_for '^Tecle: codes: 0 255$'
check "Home" wait_for '^Tecle: codes: 0 71$'
check "Page Up" wait_for '^Tecle: codes: 0 73$'
check "Tab" wait_for '^Tecle: codes: 9$'
check "Ctrl+A" wait_for '^Tecle: codes: 1$'

# A window smaller than the screen still works; the repaint on growing shows all of it.
tm resize-window -t t -x 40 -y 10
sleep 0.3
keys End
tm resize-window -t t -x 100 -y 30
check "End after resizing" wait_for '^Tecle: codes: 0 79$'
check "repaint after growing" wait_for '^Texto branco$'

keys q
check "normal end" wait_for '^rc=0$'
check "terminal modes restored after the end" cmp -s "$work/before" "$work/after"
check "alternate screen left" wait_gone 'Texto branco' 

# The magnifier band is drawn over the top rows and a repaint removes it.
run_in_pane "$demo magnify; echo rc=\$?"
check "magnifier band drawn" wait_for '█'
check "band leaves the buffer alone" wait_for '^Texto branco$'
keys r
check "repaint removes the band" wait_gone '█' 
keys Escape
check "Esc ends the demo" wait_for '^rc=0$'

# SIGTERM and a crash put the terminal back too.
for signal in TERM SEGV; do
  run_in_pane "bash -c 'echo \$\$ > $work/pid; exec $demo'; echo rc=\$?; stty -g > $work/after_$signal"
  wait_for '^Tecle: ?$' >/dev/null
  kill -"$signal" "$(cat "$work/pid")"
  code=$((128 + $(kill -l "$signal")))
  check "SIG$signal ends the program" wait_for "^rc=$code\$"
  sleep 0.2
  check "terminal modes restored after SIG$signal" cmp -s "$work/before" "$work/after_$signal"
  check "alternate screen left after SIG$signal" wait_gone 'Tecle' 
done

# Plain stream: a pipe in, a pipe out.
out=$(printf 'x\x1b[Bq' | "$demo")
check "plain stream writes lines" grep -q '^Ação € fim$' <<<"$out"
check "plain stream reads keys from stdin" grep -q '^Tecle: codes: 0 80$' <<<"$out"
out=$("$demo" </dev/null); rc=$?
check "end of input is Esc" grep -q '^Tecle: codes: 27$' <<<"$out"
check "end of input ends the demo cleanly" test "$rc" -eq 0

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
