#!/usr/bin/env bash
# Runs a Speech Dispatcher daemon private to a test, in the foreground (exec: the caller's child
# is the daemon): configuration, socket DIR/socket, log and pid file in DIR, the eSpeak NG output
# module, and its sound sent by a private ALSA configuration into the raw file DIR/som.raw
# (16-bit mono at the module's rate). The socket appears once the module has listed its voices.
# Its standard streams go to DIR/log/console.
#   bash start_speechd.sh DIR
set -eu
dir=$1
mkdir -p "$dir/conf/modules" "$dir/log"
cat > "$dir/conf/speechd.conf" <<CONF
LogLevel 2
AudioOutputMethod "alsa"
AudioALSADevice "default"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
: > "$dir/conf/modules/espeak-ng.conf"
cat > "$dir/asound.conf" <<CONF
pcm.!default {
  type file
  slave.pcm { type null }
  file "$dir/som.raw"
  format "raw"
}
CONF
export ALSA_CONFIG_PATH=$dir/asound.conf
# The daemon writes much of its log to its standard streams as well.
exec >"$dir/log/console" 2>&1
exec speech-dispatcher -s -C "$dir/conf" -c unix_socket -S "$dir/socket" -L "$dir/log" -t 0 -P "$dir/pid"
