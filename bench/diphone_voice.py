#!/usr/bin/python3
"""The built-in voice against eSpeak NG's pt-br voice, by ear: both read bench/frases_voz.txt and
for each voice the script prints silent gaps of 10-150 ms per second of speech, the sample
steps at the built-in voice's joins against eSpeak NG's largest step, the pitch range in
semitones, and the mean length and pitch of stressed and unstressed syllables.

Usage: /usr/bin/python3 bench/diphone_voice.py BUILD_DIR
Leaves BUILD_DIR/bench-voz/frases-difones.wav and frases-espeak.wav for a person to listen to.
"""
import os
import shutil
import struct
import subprocess
import sys

import numpy as np
import scipy.io.wavfile
import scipy.signal

RATE = 11025
HERE = os.path.dirname(os.path.abspath(__file__))
SILENT_DB = -40.0  # a millisecond is silent when its 5 ms RMS is this far below the speech RMS
PITCH_MIN, PITCH_MAX = 60.0, 320.0
# eSpeak NG's pt-br vowels (a nasal vowel carries '~'); j w I U after a vowel are glides.
ESPEAK_VOWELS = {"a", "&", "E", "e", "i", "O", "o", "u", "@", "I", "U", "eI", "aI", "oI", "OI", "EI",
                 "aU", "ow", "eU", "EU", "iU", "uI", "&U~", "o~", "e~", "i~", "u~", "&~", "a#", "e#", "i#", "u#"}
ESPEAK_GLIDES = {"j", "w", "I", "U", "j~", "w~", "I2", "U2"}
CLUSTER_SECOND = {"*", "r", "R", "l"}
OBSTRUENTS = {"p", "b", "t", "d", "k", "g", "f", "v"}


def run_bench(build, data, out):
    os.makedirs(out, exist_ok=True)
    config = os.path.join(out, "config")
    os.makedirs(config, exist_ok=True)
    env = dict(os.environ, AUDIRA_DATA=data, AUDIRA_CONFIG=config, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([os.path.join(build, "bin", "diphone_voice_bench"), os.path.join(HERE, "frases_voz.txt"), out],
                   env=env, check=True)


def marked_copy(data, target):
    """The suite data with every unit's first three samples replaced by 0 and its index number."""
    if os.path.exists(target):
        shutil.rmtree(target)
    os.makedirs(os.path.join(target, "som", "difones"))
    os.symlink(os.path.join(data, "som", "letras"), os.path.join(target, "som", "letras"))
    source = os.path.join(data, "som", "difones")
    for name in os.listdir(source):
        if name != "DIFONES2.DIF":
            shutil.copy(os.path.join(source, name), os.path.join(target, "som", "difones", name))
    index = open(os.path.join(source, "DIFONES2.IND"), "rb").read()
    samples = bytearray(open(os.path.join(source, "DIFONES2.DIF"), "rb").read())
    names = []
    for n in range(len(index) // 15):
        record = index[15 * n:15 * n + 15]
        name = record[1:1 + record[0]].decode("latin-1")
        length, offset = struct.unpack("<HI", record[9:15])
        names.append(name)
        if length >= 3:
            samples[offset:offset + 3] = bytes([0, 1 + n // 250, 1 + n % 250])
    open(os.path.join(target, "som", "difones", "DIFONES2.DIF"), "wb").write(samples)
    return names


def unit_starts(marked, names):
    """(sample, unit name) of every database unit in a rendering of the marked copy."""
    found = []
    for p in np.flatnonzero(marked == 0):
        if p + 2 < len(marked) and marked[p + 1] > 0 and marked[p + 2] > 0:
            found.append((int(p), names[(marked[p + 1] - 1) * 250 + marked[p + 2] - 1]))
    return found


def envelope_db(x):
    """RMS over 5 ms around every millisecond, in dB."""
    hop, win = RATE // 1000, RATE // 200
    power = np.convolve(x * x, np.ones(win) / win, mode="same")[::hop]
    return 10 * np.log10(power + 1e-12)


def speech_rms(x):
    env = envelope_db(x)
    loud = env[env > env.max() - 30]
    return 10 ** (np.mean(loud) / 20)


def gaps(x, rms):
    """Silent runs of 10-150 ms, and the seconds of speech (longer silences are pauses)."""
    silent = envelope_db(x) < 20 * np.log10(rms) + SILENT_DB
    runs, start = [], None
    for i, s in enumerate(np.append(silent, True)):
        if s and start is None:
            start = i
        elif not s and start is not None:
            runs.append((start, i))
            start = None
    loud = np.flatnonzero(~silent)
    if len(loud) == 0:
        return 0, 0.0
    first, last = loud[0], loud[-1]
    inner = [(a, b) for a, b in runs if a > first and b <= last]
    pauses = sum(b - a for a, b in inner if b - a > 150)
    count = sum(1 for a, b in inner if 10 <= b - a <= 150)
    return count, (last - first + 1 - pauses) / 1000.0


def pitch_track(x):
    """F0 (Hz, 0 when unvoiced) every 5 ms, by the cumulative mean normalised difference."""
    hop, win = RATE // 200, int(0.035 * RATE)
    lo, hi = int(RATE / PITCH_MAX), int(RATE / PITCH_MIN)
    level = speech_rms(x)
    f0 = np.zeros(max(0, (len(x) - win - hi) // hop + 1))
    for n in range(len(f0)):
        frame = x[n * hop:n * hop + win + hi]
        if np.sqrt(np.mean(frame[:win] ** 2)) < level * 0.1:
            continue
        d = np.array([np.sum((frame[:win] - frame[t:t + win]) ** 2) for t in range(hi + 1)])
        cmnd = d[1:] * np.arange(1, hi + 1) / np.maximum(np.cumsum(d[1:]), 1e-12)
        candidates = np.flatnonzero(cmnd[lo - 1:] < 0.2)
        if len(candidates) == 0:
            continue
        t = candidates[0] + lo - 1
        while t + 1 < len(cmnd) and cmnd[t + 1] < cmnd[t]:
            t += 1
        if 0 < t < len(cmnd) - 1:
            a, b, c = cmnd[t - 1], cmnd[t], cmnd[t + 1]
            shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c != 0 else 0.0
        else:
            shift = 0.0
        f0[n] = RATE / (t + 1 + shift)
    return f0


def syllable_pitch(f0, start, end):
    frames = f0[start // (RATE // 200):max(start // (RATE // 200) + 1, end // (RATE // 200))]
    voiced = frames[frames > 0]
    return float(np.median(voiced)) if len(voiced) else None


def ours_syllables(units_file):
    """(start, end, stressed) of every unit that holds a vowel."""
    out = []
    for line in open(units_file, encoding="utf-8"):
        start, length, unit = line.rstrip("\n").split("\t")
        start, length = int(start), int(length)
        if unit.startswith("_") or not any(c in "aeiouAEIOU" for c in unit):
            continue
        out.append((start, start + length, any(c in "AEIOU" for c in unit)))
    return out


def espeak_syllables(pho_file, x_file, rate):
    events = []
    for line in open(pho_file, encoding="utf-8"):
        sample, phoneme = line.rstrip("\n").split("\t")
        events.append((int(sample) * RATE // rate, phoneme))
    marks = open(x_file, encoding="utf-8").read()
    # Stress of every vowel event, read from the phoneme text in the same order.
    stressed, at, pending = [], 0, False
    for _, ph in events:
        while at < len(marks) and not marks.startswith(ph, at):
            if marks[at] == "'":
                pending = True
            elif marks[at] == ",":
                pending = False
            at += 1
        at += len(ph)
        stressed.append(pending and ph in ESPEAK_VOWELS)
        if ph in ESPEAK_VOWELS:
            pending = False
    vowels = [i for i, (_, ph) in enumerate(events) if ph in ESPEAK_VOWELS]
    starts = []
    for n, v in enumerate(vowels):
        previous = vowels[n - 1] if n else -1
        consonants = [i for i in range(previous + 1, v)
                      if events[i][1] not in ESPEAK_GLIDES and not events[i][1].startswith("_")]
        onset = v
        if consonants and consonants[-1] == v - 1:
            onset = v - 1
            if (len(consonants) >= 2 and consonants[-2] == v - 2 and events[v - 1][1] in CLUSTER_SECOND
                    and events[v - 2][1] in OBSTRUENTS):
                onset = v - 2
        starts.append(onset)
    out = []
    for n, v in enumerate(vowels):
        end_event = starts[n + 1] if n + 1 < len(vowels) else len(events) - 1
        # A pause between two syllables ends the first one.
        for i in range(v + 1, end_event):
            if events[i][1].startswith("_"):
                end_event = i
                break
        end = events[end_event][0] if end_event < len(events) else events[-1][0]
        out.append((events[starts[n]][0], end, stressed[v]))
    return out


def summary(name, signals, syllables, joins, espeak_step):
    x = np.concatenate(signals)
    rms = speech_rms(x)
    count, seconds = 0, 0.0
    for s in signals:
        c, sec = gaps(s, rms)
        count, seconds = count + c, seconds + sec
    f0 = [pitch_track(s) for s in signals]
    voiced = np.concatenate([f[f > 0] for f in f0])
    p5, p95 = np.percentile(voiced, [5, 95])
    groups = {True: ([], []), False: ([], [])}
    for k, sylls in enumerate(syllables):
        for start, end, stressed in sylls:
            groups[stressed][0].append(1000.0 * (end - start) / RATE)
            pitch = syllable_pitch(f0[k], start, end)
            if pitch:
                groups[stressed][1].append(pitch)
    result = {
        "gaps": count / seconds,
        "seconds": seconds,
        "range": 12 * np.log2(p95 / p5),
        "low": p5, "high": p95,
        "stressed": (np.mean(groups[True][0]), np.mean(groups[True][1]), len(groups[True][0])),
        "unstressed": (np.mean(groups[False][0]), np.mean(groups[False][1]), len(groups[False][0])),
    }
    print(f"{name}:")
    print(f"  speech {seconds:.1f} s, silent gaps of 10-150 ms: {count} = {result['gaps']:.2f} per second")
    largest, p99 = espeak_step
    if joins is not None:
        steps = np.array(joins)
        print(f"  joins {len(steps)}: steps above eSpeak NG's largest {int(np.sum(steps > largest))}, "
              f"above its 99th percentile {int(np.sum(steps > p99))}; largest step {steps.max():.3f}")
    else:
        print(f"  sample steps at phoneme boundaries: largest {largest:.3f}, 99th percentile {p99:.3f}")
    print(f"  pitch {p5:.0f}-{p95:.0f} Hz (5th-95th percentile): range {result['range']:.1f} semitones")
    for kind in ("stressed", "unstressed"):
        length, pitch, n = result[kind]
        print(f"  {kind} syllables: {n}, mean length {length:.0f} ms, mean pitch {pitch:.0f} Hz")
    s, u = result["stressed"], result["unstressed"]
    print(f"  stressed/unstressed: length x{s[0] / u[0]:.2f}, pitch {12 * np.log2(s[1] / u[1]):+.1f} semitones")
    return result


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    data = os.path.join(build, "share", "audira")
    work = os.path.join(build, "bench-voz")
    os.makedirs(work, exist_ok=True)
    names = marked_copy(data, os.path.join(work, "marcado"))
    run_bench(build, data, os.path.join(work, "normal"))
    run_bench(build, os.path.join(work, "marcado"), os.path.join(work, "marcado-saida"))
    espeak_rate = int(open(os.path.join(work, "normal", "espeak.rate")).read())
    count = len([l for l in open(os.path.join(HERE, "frases_voz.txt"), encoding="utf-8") if l.strip()])

    ours, ours_syl, joins = [], [], []
    theirs, theirs_syl = [], []
    for k in range(1, count + 1):
        base = os.path.join(work, "normal")
        raw = np.fromfile(os.path.join(base, f"ours-{k}.u8"), dtype=np.uint8)
        ours.append((raw.astype(np.float64) - 128) / 128)
        ours_syl.append(ours_syllables(os.path.join(base, f"ours-{k}.units")))
        marked = np.fromfile(os.path.join(work, "marcado-saida", f"ours-{k}.u8"), dtype=np.uint8)
        x = ours[-1]
        starts = [p for p, _ in unit_starts(marked, names)]
        for p in starts:
            joins.append(abs(x[p] - (x[p - 1] if p > 0 else 0.0)))
        joins.append(abs(x[-1]))
        s16 = np.fromfile(os.path.join(base, f"espeak-{k}.s16"), dtype=np.int16).astype(np.float64) / 32768
        theirs.append(scipy.signal.resample_poly(s16, RATE, espeak_rate))
        theirs_syl.append(espeak_syllables(os.path.join(base, f"espeak-{k}.pho"),
                                           os.path.join(base, f"espeak-{k}.x"), espeak_rate))

    # eSpeak NG peaking at 0.9 like the built-in voice's database; its joins are the phoneme
    # boundaries (the largest step within two samples of each).
    peak = max(np.abs(t).max() for t in theirs)
    theirs = [t * 0.9 / peak for t in theirs]
    espeak_steps = []
    for k, t in enumerate(theirs, 1):
        steps = np.abs(np.diff(t))
        for line in open(os.path.join(work, "normal", f"espeak-{k}.pho"), encoding="utf-8"):
            p = int(line.split("\t")[0]) * RATE // espeak_rate
            if 2 <= p < len(steps) - 2:
                espeak_steps.append(steps[p - 2:p + 3].max())
    espeak_step = (max(espeak_steps), np.percentile(espeak_steps, 99))

    pause = np.zeros(RATE // 2)
    for name, signals in (("frases-difones.wav", ours), ("frases-espeak.wav", theirs)):
        whole = np.concatenate([np.concatenate([s, pause]) for s in signals])
        scipy.io.wavfile.write(os.path.join(work, name), RATE,
                               np.clip(whole * 32767, -32768, 32767).astype(np.int16))

    print(f"{count} sentences of {os.path.join(HERE, 'frases_voz.txt')}")
    e = summary("eSpeak NG pt-br", theirs, theirs_syl, None, espeak_step)
    o = summary("built-in voice", ours, ours_syl, joins, espeak_step)
    print(f"gaps per second: {o['gaps'] / e['gaps']:.2f} x eSpeak NG's (target <= 1.3)")
    print(f"listen: {os.path.join(work, 'frases-difones.wav')} (eSpeak NG: frases-espeak.wav)")


if __name__ == "__main__":
    main()
