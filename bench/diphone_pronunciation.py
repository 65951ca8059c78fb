#!/usr/bin/python3
"""Pronunciation of the built-in voice's rules against eSpeak NG's pt-br voice: the fixed random
sample of the Brazilian word list that bench/pronunciation.sh uses goes through the diphone
transcription (data/difones/regras.rgr and portug.exc) and through `espeak-ng -v pt-br -q -x`.
Both are brought to one broad alphabet (a E e i O o u, nasal vowels, glides j w, consonants); a
high vowel and its glide count as the same sound. Prints the share of words whose sounds agree
and whose stressed syllable agrees, and writes the disagreements.

Usage: /usr/bin/python3 bench/diphone_pronunciation.py BUILD_DIR [SAMPLE_SIZE]
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)

# Our units: onsets (clusters write their second consonant in upper case), nuclei with their
# marks (H closed, N nasal; ^ and ~ in the older spelling), glides, the stressed class T.
ONSETS = {"tch": ["tS"], "dj": ["dZ"], "nh": ["J"], "ly": ["L"], "rr": ["R"], "kw": ["k", "w"],
          "gw": ["g", "w"], "ks": ["k", "s"], "j": ["Z"], "x": ["S"], "r": ["r"]}
NUCLEI = {"a": "a", "e": "E", "i": "i", "o": "O", "u": "u"}
CLOSED = {"a": "a", "e": "e", "i": "i", "o": "o", "u": "u"}

# eSpeak NG's mnemonics, longest first.
ESPEAK = [("&U~", "a~ w"), ("&~j", "a~ j"), ("&~y", "a~ j"), ("&~I", "a~ j"),
          ("o~j", "o~ j"), ("o~I", "o~ j"), ("u~j", "u~ j"), ("u~I", "u~ j"), ("*@-", "r"), ("R@-", "r"),
          ("&~", "a~"), ("e~", "e~"), ("i~", "i~"), ("o~", "o~"), ("u~", "u~"),
          ("aI", "a j"), ("aU", "a w"), ("eI", "e j"), ("EI", "E j"), ("EU", "E w"), ("eU", "e w"),
          ("iU", "i w"), ("OI", "O j"), ("oI", "o j"), ("ow", "o w"), ("oU", "o w"), ("OU", "O w"),
          ("uI", "u j"), ("uw", "u w"), ("tS", "tS"), ("dZ", "dZ"), ("n^", "J"), ("l^", "L"), ("lj", "L"),
          ("@-", ""), (";", ""), ("a#", "a"), ("a", "a"), ("&", "a"), ("E", "E"), ("e", "e"), ("i", "i"),
          ("I", "i"), ("y", "i"), ("O", "O"), ("o", "o"), ("u", "u"), ("U", "u"), ("@", "e"),
          ("*", "r"), ("R", "r"), ("r", "r"), ("x", "R"), ("h", "R"), ("S", "S"), ("Z", "Z"), ("N", "N"),
          ("j", "j"), ("w", "w")] + [(c, c) for c in "pbtdkgfvszmnl"]
VOWELS = {"a", "E", "e", "i", "O", "o", "u", "a~", "e~", "i~", "o~", "u~"}


def sample(size):
    """The fixed random sample of bench/pronunciation.sh."""
    script = ('srand(20240611); my @w = grep { /^[[:alpha:]\\x80-\\xff]+$/ } map { chomp; $_ } <STDIN>;'
              'for (my $i = $#w; $i > 0; --$i) { my $j = int(rand($i + 1)); @w[$i, $j] = @w[$j, $i]; }'
              f'print "$_\\n" for @w[0 .. {size} - 1];')
    with open("/usr/share/dict/brazilian", "rb") as words:
        out = subprocess.run(["perl", "-e", script], stdin=words, capture_output=True, check=True).stdout
    return out.decode("utf-8").splitlines()


def tidy(sounds):
    """A nasal consonant after a vowel and before a consonant or the end makes the vowel nasal;
    eSpeak NG writes a nasal e as eI + N, which is a nasal e (and its glide at the end)."""
    out = []
    for k, (s, stressed) in enumerate(sounds):
        after = sounds[k + 1][0] if k + 1 < len(sounds) else None
        if after == "s" and k + 2 == len(sounds):
            after = None  # a final s does not close the nasal vowel off its glide (homens)
        if s in ("N", "m", "n") and after not in VOWELS and after not in ("j", "w") and out:
            if out[-1][0] == "j" and len(out) > 1 and out[-2][0] in ("e", "e~"):
                glide = out.pop()
                out[-1] = ("e~", out[-1][1])
                if after is None:
                    out.append(glide)
                continue
            if out[-1][0] in VOWELS:
                out[-1] = (out[-1][0].rstrip("~") + "~", out[-1][1])
                continue
        if s == "N":
            s = "n"
        # l closing a syllable sounds like u
        if s == "l" and after not in VOWELS and after not in ("j", "w"):
            s = "w"
        out.append((s, stressed))
    return out


def ours(transcription, by_class):
    """(sound, stressed) pairs of one word's units; None when it spells letters. The stressed
    syllable is the unit of class T, or (older rules) the one with an upper-case vowel."""
    sounds = []
    units, unit = [], ""
    for c in transcription:
        if c in "[] ":
            if unit:
                units.append(unit)
            unit = ""
        elif c != "/":
            unit += c
    if unit:
        units.append(unit)
    for u in units:
        if u.startswith("_"):
            return None
        i = 0
        for onset, mapped in sorted(ONSETS.items(), key=lambda kv: -len(kv[0])):
            if u.startswith(onset) and not (onset == "r" and u.startswith("rr")):
                sounds += [(m, False) for m in mapped]
                i = len(onset)
                break
        else:
            if u and u[0] in "bcdfgklmnpqstvz":
                sounds.append((u[0], False))
                i = 1
        if i < len(u) and u[i] in "RL":
            sounds.append(("r" if u[i] == "R" else "l", False))
            i += 1
        while i < len(u):
            c = u[i]
            if c.lower() in NUCLEI:
                mark = u[i + 1] if i + 1 < len(u) else ""
                stressed = u.endswith("T") if by_class else c.isupper()
                if mark in ("H", "^"):
                    sounds.append((CLOSED[c.lower()], stressed))
                    i += 2
                elif mark in ("N", "~"):
                    sounds.append((c.lower() + "~", stressed))
                    i += 2
                else:
                    sounds.append((NUCLEI[c.lower()], stressed))
                    i += 1
            elif c in "wW":
                sounds.append(("w", False))
                i += 1
            elif c in "yY":
                sounds.append(("j", False))
                i += 1
            elif c in "TF":
                i += 1
            else:
                sounds.append(({"j": "Z", "x": "S"}.get(c, c), False))
                i += 1
    return tidy(sounds)


def espeak(text):
    sounds, stress, i = [], False, 0
    text = text.strip().replace("#", "")
    while i < len(text):
        c = text[i]
        if c == "'":
            stress = True
            i += 1
            continue
        if c in ", ":
            i += 1
            continue
        for mnemonic, mapped in ESPEAK:
            if text.startswith(mnemonic, i):
                for m in mapped.split():
                    sounds.append((m, stress and m in VOWELS))
                    if m in VOWELS:
                        stress = False
                i += len(mnemonic)
                break
        else:
            sounds.append(("?" + c, False))
            i += 1
    return tidy(sounds)


def plain(sounds):
    return " ".join({"j": "i", "w": "u"}.get(s, s) for s, _ in sounds)


def stressed_vowel(sounds):
    # high vowels and glides both count, as the two voices part them differently
    vowels = [stressed for s, stressed in sounds if s in VOWELS or s in ("j", "w")]
    if True in vowels:
        return vowels.index(True)
    return 0 if sum(1 for s, _ in sounds if s in VOWELS) == 1 else -1


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    out = os.path.join(build, "bench-pronuncia-difones")
    os.makedirs(out, exist_ok=True)
    words = sample(size)
    text = "".join(w + "\n" for w in words).encode("utf-8")
    rules = [os.path.join(build, "bin", "diphone_words_bench"), os.path.join(SOURCE, "data", "difones", "regras.rgr"),
             os.path.join(SOURCE, "data", "difones", "portug.exc")]
    mine = subprocess.run(rules, input=text, capture_output=True, check=True).stdout.decode("utf-8").splitlines()
    theirs = subprocess.run(["espeak-ng", "-v", "pt-br", "-q", "-x"], input="".join(w + ".\n" for w in words).encode(),
                            capture_output=True, check=True).stdout.decode("utf-8").splitlines()
    if len(mine) != len(words) or len(theirs) != len(words):
        sys.exit(f"{len(words)} words, {len(mine)} transcriptions, {len(theirs)} eSpeak NG lines")
    by_class = any("T" in t for t in mine)
    same = same_stress = 0
    with open(os.path.join(out, "disagreements.txt"), "w", encoding="utf-8") as report:
        report.write("# word\tbuilt-in\teSpeak NG\tbuilt-in sounds\teSpeak NG sounds\tdiffers in\n")
        for word, t, e in zip(words, mine, theirs):
            a, b = ours(t, by_class), espeak(e)
            sounds = a is not None and plain(a) == plain(b)
            stress = a is not None and stressed_vowel(a) == stressed_vowel(b)
            same += sounds
            same_stress += stress
            if not (sounds and stress):
                what = "+".join(k for k, ok in (("sounds", sounds), ("stress", stress)) if not ok)
                report.write(f"{word}\t{t}\t{e.strip()}\t{plain(a) if a else '-'}\t{plain(b)}\t{what}\n")
    n = len(words)
    print(f"diphone rules: {n} words, sounds agree {100 * same / n:.1f}% (target 90), "
          f"stressed syllable agrees {100 * same_stress / n:.1f}%")
    print(f"disagreements: {os.path.join(out, 'disagreements.txt')}")


if __name__ == "__main__":
    main()
