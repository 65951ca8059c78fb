#!/usr/bin/python3
"""Pitch of the built-in voice's units where they meet.

Usage: diphone_joins.py DIFONES_FOLDER

Tracks the pitch (YIN, mbrola_pitch.py) at the start and at the end of every voiced unit of
DIFONES2.IND/.DIF, prints the median pitch of each class (pretonic, stressed T, word end F) and,
over 20 000 random pairs of units (a unit's end against the next one's start, as a join in speech
meets them), the share of joins whose pitch moves at most 1.5 semitones and the median move.
"""
import struct
import sys

import numpy as np

from mbrola_pitch import yin

RATE = 11025


def units(folder):
    index = open(folder + "/DIFONES2.IND", "rb").read()
    samples = open(folder + "/DIFONES2.DIF", "rb").read()
    for i in range(0, len(index) - 14, 15):
        name = index[i + 1:i + 1 + min(index[i], 8)].decode("latin-1")
        length, offset = struct.unpack("<HI", index[i + 9:i + 15])
        sound = (np.frombuffer(samples[offset:offset + length], dtype=np.uint8).astype(float) - 128) / 128
        yield name, sound


def edge_pitch(sound):
    span = int(0.025 * RATE) + int(RATE / 40)
    f0 = []
    for start in range(0, len(sound) - span, 110):
        frame = sound[start:start + span]
        if np.sqrt(np.mean(frame ** 2)) > 0.05:
            v = yin(frame, RATE)
            if v and 60 < v < 300:
                f0.append(v)
    return (f0[0], f0[-1], float(np.median(f0))) if len(f0) >= 2 else None


def main():
    classes, edges = {"": [], "T": [], "F": []}, []
    for name, sound in units(sys.argv[1]):
        pitch = edge_pitch(sound)
        if pitch is None:
            continue
        kind = name[-1] if name[-1] in "TF" else ""
        classes[kind].append(pitch[2])
        edges.append(pitch)
    for kind, label in (("", "pretonic"), ("T", "stressed"), ("F", "word end")):
        print(f"{label} units: {len(classes[kind])}, median {np.median(classes[kind]):.0f} Hz")
    rng = np.random.default_rng(20240611)
    pairs = rng.integers(0, len(edges), size=(20000, 2))
    moves = np.array([abs(12 * np.log2(edges[b][0] / edges[a][1])) for a, b in pairs])
    print(f"joins: {100 * np.mean(moves <= 1.5):.1f} % move at most 1.5 semitones (target 90 %), "
          f"median {np.median(moves):.2f} st")


if __name__ == "__main__":
    main()
