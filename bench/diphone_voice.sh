#!/usr/bin/env bash
# The built-in voice by ear against eSpeak NG's pt-br voice (gaps, joins, pitch, stress), see
# bench/diphone_voice.py. Usage: bash bench/diphone_voice.sh BUILD_DIR
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/diphone_voice.py" "${1:-build}"
