#!/usr/bin/python3
"""Pitch of the synthesizer's output against the pitch its phoneme lines ask for.

Usage: mbrola_pitch.py PHONEME_FILE WAVE_FILE [PHONEME_FILE WAVE_FILE ...]

The asked-for pitch is read from the lines themselves: every pitch point stands at its percent
of its phone, the pitch runs in straight lines between points, level before the first and after
the last, and starts afresh after each '#' line. The output's pitch is tracked here, by YIN (de
Cheveigne and Kawahara 2002), in 10 ms frames; a frame counts when the tracker finds it voiced.
Prints the share of voiced frames within 5 % of the asked-for pitch, then the median error.
"""
import sys
import wave

import numpy as np

HOP = 0.010          # s between frames
WINDOW = 0.025       # s integrated by YIN
LOWEST, HIGHEST = 40.0, 500.0
THRESHOLD = 0.15     # YIN's aperiodicity threshold for a voiced frame


def read_wave(path):
    with wave.open(path) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise SystemExit(f"{path}: not 16-bit mono")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
        return data / 32768.0, w.getframerate()


def asked_pitch(path):
    """Utterances as (start s, end s, [(time s, Hz)...])."""
    utterances, points, now, start = [], [], 0.0, 0.0
    with open(path, encoding="latin-1") as f:
        for line in f:
            fields = line.split(";")[0].split()
            if not fields:
                continue
            if fields[0] == "#":
                utterances.append((start, now, points))
                points, start = [], now
                continue
            duration = float(fields[1]) / 1000.0
            pairs = sorted((float(fields[i]), float(fields[i + 1])) for i in range(2, len(fields), 2))
            points += [(now + duration * p / 100.0, hz) for p, hz in pairs]
            now += duration
    utterances.append((start, now, points))
    return utterances


def pitch_at(points, t):
    times = [p[0] for p in points]
    return float(np.interp(t, times, [p[1] for p in points]))


def yin(frame, rate):
    """F0 in Hz of a frame, or None when it is not voiced."""
    w = int(WINDOW * rate)
    longest = int(rate / LOWEST)
    x = frame[: w + longest]
    d = np.array([np.sum((x[:w] - x[tau:tau + w]) ** 2) for tau in range(longest + 1)])
    cmnd = np.ones_like(d)
    running = np.cumsum(d[1:])
    cmnd[1:] = d[1:] * np.arange(1, longest + 1) / np.where(running > 0, running, 1)
    shortest = int(rate / HIGHEST)
    below = np.nonzero(cmnd[shortest:] < THRESHOLD)[0]
    if len(below) == 0:
        return None
    tau = shortest + below[0]
    while tau + 1 <= longest and cmnd[tau + 1] < cmnd[tau]:
        tau += 1
    if 1 <= tau < longest:
        a, b, c = cmnd[tau - 1], cmnd[tau], cmnd[tau + 1]
        denominator = a - 2 * b + c
        shift = 0.5 * (a - c) / denominator if denominator != 0 else 0.0
    else:
        shift = 0.0
    return rate / (tau + shift)


def measure(pho, wav):
    samples, rate = read_wave(wav)
    span = int(WINDOW * rate) + int(rate / LOWEST)
    errors = []
    for start, end, points in asked_pitch(pho):
        if not points:
            continue
        t = start
        while t + span / rate <= end:
            first = int(round(t * rate))
            frame = samples[first:first + span]
            if np.sqrt(np.mean(frame ** 2)) > 0.01:
                f0 = yin(frame, rate)
                if f0 is not None:
                    centre = t + span / rate / 2
                    asked = pitch_at(points, centre)
                    errors.append(abs(f0 - asked) / asked)
            t += HOP
    return errors


def main():
    if len(sys.argv) < 3 or len(sys.argv) % 2 != 1:
        raise SystemExit(__doc__)
    errors = []
    for i in range(1, len(sys.argv), 2):
        errors += measure(sys.argv[i], sys.argv[i + 1])
    errors = np.array(errors)
    within = 100.0 * np.mean(errors <= 0.05) if len(errors) else 0.0
    median = 100.0 * np.median(errors) if len(errors) else 0.0
    print(f"{within:.1f} {median:.2f} {len(errors)}")


if __name__ == "__main__":
    main()
