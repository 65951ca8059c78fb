#!/usr/bin/env bash
# Pronunciation of the built-in voice's rules against eSpeak NG, see bench/diphone_pronunciation.py.
# Usage: bash bench/diphone_pronunciation.sh BUILD_DIR [SAMPLE_SIZE]
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/diphone_pronunciation.py" "${1:-build}" "${2:-5000}"
