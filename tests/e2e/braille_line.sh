#!/usr/bin/env bash
# The Braille line of livraud in a real terminal (tmux), at the output-name question of a called
# run: the rows received by a listener running as the server "celaserv" and the terminal's title
# taken from them; nothing without the server; the same row on a real BRLTTY daemon of the test's
# own (its TTY driver drawing the display on a second tmux pane, BrlAPI with a private key on a
# private port), the display given back at the end (as the daemon's log tells), and BRLTTY=Nao.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"
celaserv="$BUILD/bin/celaserv"
[ -x "$celaserv" ] || { echo "missing $celaserv"; exit 1; }
command -v brltty >/dev/null || { echo "missing brltty"; exit 1; }

cp "$sample" "$work/books/amostra.epub"
start_pane "$work/books"
question='Informe o nome do arquivo de texto a salvar:'
title() { tm display -p -t t '#{pane_title}'; }
setting() { sed -i "/^\[AUDIRA\]/a $1" "$work/config/Audira.ini"; }
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; tm kill-server 2>/dev/null; [ -n "${KEEP:-}" ] && echo kept $work || rm -rf "$work"' EXIT
# The row of the output name as livraud shows it, without trailing blanks.
field_row() { screen | grep -m1 -A1 -- "$question" | tail -1 | sed 's/ *$//'; }
end_run() { keys Escape; wait_for '^rc=' >/dev/null; }

# 1. No server: nothing changes the title, the program's path stays there.
run_in_pane "$livraud amostra.epub"
check "question without the server" wait_for "$question"
check "title is the program's path" test "$(title)" = "${livraud:0:79}"
end_run

# 2. The server: every row arrives whole with CR LF, the title follows the cursor's row.
"$celaserv" "$work/port" "$work/received" 0 & pids+=($!)
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
setting "PORTABRAILLE=$(cat "$work/port")"
run_in_pane "$livraud amostra.epub"
check "question with the server" wait_for "$question"
sleep 0.3
row=$(field_row)
check "title from the field's row" test "$(title)" = "$(sed 's/^ *//' <<<"$row")"
check "every message is one 80-character row and CR LF" python3 - "$work/received" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
lines = data.split(b'\r\n')
sys.exit(0 if data.endswith(b'\r\n') and all(len(l) == 80 for l in lines[:-1]) else 1)
PY
check "the question's row was sent" grep -qa -- "$question" "$work/received"
check "the field's row was sent last" test "$(tail -c 82 "$work/received" | tr -d '\r\n' | sed 's/ *$//')" = "$row"
end_run

# 3. BRLTTY: its TTY driver draws an 80-cell display on pane "d": the text on its first line, the
# dots (the cursor as dots 7 and 8) on the second.
tm new-window -d -t t -n d "sleep 100000"
display_tty=$(tm display -p -t t:d '#{pane_tty}')
head -c 32 /dev/urandom > "$work/brlapi.key"
number=$((3000 + $$ % 20000))
mkdir -p "$work/brltty"
brltty -n -q -b tt -d "serial:$display_tty" -B lines=1,columns=80 -x no -s no \
  -A "auth=keyfile:$work/brlapi.key,host=127.0.0.1:$number" -f /dev/null -F /dev/null \
  -U "$work/brltty" -W "$work/brltty" -e -l info,server >"$work/brltty.log" 2>&1 & pids+=($!)
logged() { grep -c -- "server: $1" "$work/brltty.log"; }
display() { tm capture-pane -p -t t:d | sed -n "${1}p" | sed 's/ *$//'; }
display_shows() {  # display_shows TEXT: the display's text line is TEXT within 10 s
  for _ in $(seq 100); do [ "$(display 1)" = "$1" ] && return 0; sleep 0.1; done
  echo "--- display while waiting for: $1"; tm capture-pane -p -t t:d; return 1
}
check "BRLTTY started" display_shows 'no screen'
export_brlapi="BRLAPI_HOST=127.0.0.1:$number BRLAPI_AUTH=keyfile:$work/brlapi.key"
run_in_pane "env $export_brlapi $livraud amostra.epub"
check "question with BRLTTY" wait_for "$question"
row=$(field_row)
check "the field's row on the display" display_shows "$row"
# The cursor follows the default name in the field.
cursor_column=$(( $(tm display -p -t t '#{cursor_x}') + 1 ))
check "cursor at the end of the name" python3 - "$(display 2)" "$cursor_column" <<'PY'
import sys
cells, column = sys.argv[1], int(sys.argv[2])
with_cursor = [i + 1 for i, c in enumerate(cells) if ord(c) - 0x2800 & 0xC0 == 0xC0]
sys.exit(0 if with_cursor == [column] else 1)
PY
keys a
check "a typed letter shows" display_shows "${row}a"
end_run
check "the display given back at the end" test "$(logged 'received LeaveTtyMode')" = 1
check "the connection closed at the end" test "$(logged 'closing connection')" = 1

setting "BRLTTY=Nao"
run_in_pane "env $export_brlapi $livraud amostra.epub"
check "question with BRLTTY turned off" wait_for "$question"
sleep 1
end_run
check "no connection with BRLTTY turned off" test "$(logged 'BrlAPI connection')" = 1

finish
