#!/usr/bin/python3
"""Clicks at joins: the largest step between two samples of the synthesizer's output against the
largest step inside any unit of the voice (the part of a unit that is played, between its cut
points). A join that clicks makes a step no unit has.

Usage: mbrola_joins.py VOICE WAVE_FILE...
Prints the largest step inside the units, the largest step of the outputs, and their ratio.
The voice layout is described in docs/own-voice.md.
"""
import struct
import sys
import wave

import numpy as np

HEADER = struct.Struct("<8sIIfIIIIIIII")
UNIT = struct.Struct("<4s4sIIIIIII")


def largest_unit_step(path):
    data = open(path, "rb").read()
    (magic, _version, _rate, _pitch, units, units_at, _marks, _marks_at, samples, samples_at,
     _info_at, _info_size) = HEADER.unpack_from(data, 0)
    if magic != b"LVDIFONE":
        raise SystemExit(f"{path}: not a voice")
    pcm = np.frombuffer(data, dtype="<i2", count=samples, offset=samples_at).astype(np.int32)
    largest = 0
    for i in range(units):
        _first, _second, start, _count, _mark_start, _mark_count, begin, _boundary, end = \
            UNIT.unpack_from(data, units_at + i * UNIT.size)
        played = pcm[start + begin:start + end]
        if len(played) > 1:
            largest = max(largest, int(np.max(np.abs(np.diff(played)))))
    return largest


def largest_output_step(path):
    with wave.open(path) as w:
        pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.int32)
    return int(np.max(np.abs(np.diff(pcm)))) if len(pcm) > 1 else 0


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    inside = largest_unit_step(sys.argv[1])
    output = max(largest_output_step(path) for path in sys.argv[2:])
    print(f"{inside} {output} {output / inside:.2f}")


if __name__ == "__main__":
    main()
