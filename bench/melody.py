#!/usr/bin/python3
"""Melody of spoken sentences, tracked in the sound.

Usage: melody.py LIST_FILE   where each line is "KIND WAVE [PHO PHONEMES]": KIND is A (a
statement), S (a yes/no question) or Q (a question with a question word); PHO and PHONEMES are
the engine's `--pho` and `-x` lines for the sentence, when it has them, which tell where the
stressed vowels are.

F0 is tracked by YIN (mbrola_pitch.py) in 10 ms frames. Prints, for the statements: the median
pitch range (5th to 95th percentile, semitones), the declination (a line fitted through the
voiced frames before the last 20 %, semitones per second) with the median pitch of the first
and last fifth; the stressed/unstressed vowel pitch difference (semitones) and duration ratio;
and the end of yes/no questions and of questions with a question word against the end of the
statements (the last 150 ms voiced, semitones above each sentence's median).
"""
import sys

import numpy as np

from mbrola_pitch import read_wave, yin, HOP, WINDOW, LOWEST

VOWELS = {"a", "a2", "e", "eh", "i", "o", "oh", "u", "i2", "u2", "an", "en", "in", "on", "un"}


def track(path):
    samples, rate = read_wave(path)
    span = int(WINDOW * rate) + int(rate / LOWEST)
    times, f0s = [], []
    t = 0.0
    while int(round(t * rate)) + span <= len(samples):
        frame = samples[int(round(t * rate)):int(round(t * rate)) + span]
        if np.sqrt(np.mean(frame ** 2)) > 0.01:
            f0 = yin(frame, rate)
            if f0 is not None and 60 <= f0 <= 400:
                times.append(t + span / rate / 2)
                f0s.append(f0)
        t += HOP
    return np.array(times), np.array(f0s)


def semitones(hz, reference):
    return 12.0 * np.log2(hz / reference)


def vowel_spans(pho, phonemes):
    """(start s, end s, stressed) of every vowel, from the --pho lines and the -x entries."""
    names = []
    for entry in open(phonemes, encoding="utf-8").read().split("\n"):
        if not entry or entry.startswith(";"):
            continue
        stressed = entry.startswith(">")
        name = entry.lstrip(">").replace("\u00a8", "")
        names.append(("_" if name.startswith("_") else name, stressed))
    spans, now, k = [], 0.0, 0
    for line in open(pho, encoding="utf-8"):
        fields = line.split(";")[0].split()
        if len(fields) < 2:
            continue
        duration = float(fields[1]) / 1000.0
        if len(fields) > 2 or fields[0] != "_":  # a filler carries no pitch and has no entry
            while k < len(names) and names[k][0] != fields[0]:
                k += 1
            if k < len(names):
                if fields[0] in VOWELS:
                    spans.append((now, now + duration, names[k][1]))
                k += 1
        now += duration
    return spans


def main():
    statements, ends = [], {"A": [], "S": [], "Q": []}
    stress_pitch, stress_length = [], []
    for line in open(sys.argv[1]):
        fields = line.split()
        kind, wave = fields[0], fields[1]
        times, f0 = track(wave)
        if len(f0) < 10:
            continue
        median = np.median(f0)
        last = f0[times >= times[-1] - 0.15]
        ends[kind].append(semitones(np.median(last), median))
        if kind != "A":
            continue
        cut = times[0] + 0.8 * (times[-1] - times[0])
        body = times <= cut
        slope = np.polyfit(times[body], semitones(f0[body], median), 1)[0]
        fifth = (times[-1] - times[0]) / 5
        statements.append((semitones(np.percentile(f0, 95), np.percentile(f0, 5)), slope,
                           np.median(f0[times <= times[0] + fifth]), np.median(f0[times >= times[-1] - fifth])))
        if len(fields) == 4:
            spans = vowel_spans(fields[2], fields[3])
            pitch = {True: [], False: []}
            length = {True: [], False: []}
            for start, end, stressed in spans:
                inside = f0[(times >= start) & (times < end)]
                if len(inside):
                    pitch[stressed].append(semitones(np.median(inside), median))
                length[stressed].append(end - start)
            if pitch[True] and pitch[False]:
                stress_pitch.append(np.mean(pitch[True]) - np.mean(pitch[False]))
                stress_length.append(np.mean(length[True]) / np.mean(length[False]))
    s = np.array(statements)
    print(f"range {np.median(s[:, 0]):.1f} st, declination {np.median(s[:, 1]):.1f} st/s "
          f"({np.median(s[:, 2]):.0f} -> {np.median(s[:, 3]):.0f} Hz)")
    if stress_pitch:
        print(f"stressed vowels {np.mean(stress_pitch):+.1f} st above unstressed, "
              f"{np.mean(stress_length):.2f} x as long")
    else:
        print("stressed vowels: not known for this engine")
    a = np.median(ends["A"])
    print(f"end against the median: statements {a:+.1f} st, yes/no questions {np.median(ends['S']):+.1f} st "
          f"({np.median(ends['S']) - a:+.1f} st above statements), question-word questions "
          f"{np.median(ends['Q']):+.1f} st")


if __name__ == "__main__":
    main()
