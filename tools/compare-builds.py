#!/usr/bin/python3
"""Runs the same sessions through two builds of `savings` and compares them.

Usage: tools/compare-builds.py OLD_SAVINGS NEW_SAVINGS [--sessions N] [--calc N]
                               [--seed S] [--pictures EVERY]

Each session is a key file made up the way a user (or a careless one) types:
period and quantity keys, entries in every number form the entry field
meets, edits, command-bar keys, special keys, stray bytes and UTF-8. Every
session runs through `savings replay FILE` in both builds: the printed
screen, the console output, stderr and the exit code must be the same byte
for byte; every EVERY-th session also compares the `--png` picture. The
committed seed sessions (fuzz/corpus/program) run first. A list of
`savings calc` command lines is compared the same way (text output and
exit code). Stderr is compared after taking away what the command line now
adds on purpose (the "savings: " before a refusal, the line naming the cause
of error 13, replay's note on a key file with LF line ends), so that any
other change of a message still shows. Replay's standard output is compared
with its control bytes escaped on both sides (C0 but LF, DEL and the C1
controls in UTF-8 as \\xHH), as a build now prints them, so that a build
that printed them raw shows no difference for that alone.
Prints one line per difference and a summary; exit 1 when any differs.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ENTRY_FORMS = [
    lambda r: str(r.randint(1, 9999)),
    lambda r: str(r.randint(1, 999999999)),
    lambda r: f"{r.randint(1, 99)}.{r.randint(0, 99999)}",
    lambda r: f"{r.randint(1, 9)}E{r.choice(['-', '+', ''])}{r.randint(0, 40)}",
    lambda r: f"{r.randint(1, 9)}.{r.randint(0, 9)}D{r.randint(-5, 5)}",
    lambda r: r.choice(["0", "0.5", "-3", "", "5%", "5.5%", "5!", "5#", "&H10", "&O17",
                        "1e38", "1E39", "99999", "1E-9", "3.402823E+38", "1,000", " 5"]),
    lambda r: "9" * r.randint(1, 40),
    lambda r: "".join(r.choice("0123456789.E-+%#!& ") for _ in range(r.randint(1, 12))),
]

SPECIAL = [b"\x1b", b"\x08", b"/", b"0", b"\x7f", b"\x03", b"\x13", b"\x1d", b"\x1c",
           b"\x1e", b"\x1f", b"\x0b", b"\x0c", b"\x12", b"\x06", b"\x01", b"\t", b"\n",
           "１".encode("shift_jis"), "円".encode("shift_jis"), b"\x82", b"\xa5", b"\xff",
           b"\xe0\x40"]


def entry(r):
    text = ENTRY_FORMS[r.randrange(len(ENTRY_FORMS))](r).encode()
    if r.random() < 0.15:  # an edit on the way: rub out, retype
        cut = r.randint(0, len(text))
        text = text[:cut] + b"\x08" * r.randint(1, 3) + text[cut:]
    return text + (b"\r" if r.random() < 0.95 else r.choice(SPECIAL))


def session(r):
    keys = bytearray()
    for _ in range(r.randint(1, 4)):
        keys += r.choice([b"1", b"2", b"3", b"1", b"2", b"3", b"0", b"9", b"\x1b", b"\x08"])
        keys += r.choice([b"1", b"2", b"3", b"4", b"5", b"0", b"\x1b"])
        for _ in range(r.randint(0, 3)):
            keys += entry(r)
        for _ in range(r.randint(0, 3)):
            keys += r.choice(SPECIAL) if r.random() < 0.7 else bytes([r.randrange(256)])
    if r.random() < 0.8:
        keys += b"\x08"
    return bytes(keys)


def seed_sessions(keyboard_only=False):
    """The committed sessions of fuzz/corpus/program, each as (name, keys).
    A seed's first byte is the fuzzer's choice of console ("0" the keyboard
    and the screen); `keyboard_only` keeps those seeds alone."""
    corpus = os.path.join(ROOT, "fuzz", "corpus", "program")
    sessions = []
    for name in sorted(os.listdir(corpus)):
        with open(os.path.join(corpus, name), "rb") as seed:
            data = seed.read()
        if not keyboard_only or data[:1] == b"0":
            sessions.append((name, data[1:]))
    return sessions


def run(argv, stdin=None):
    done = subprocess.run(argv, input=stdin, capture_output=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def without_added_words(stderr):
    lines = []
    for line in stderr.split(b"\n"):
        if b"error 13 comes from" in line or b"has LF line ends and no CR" in line:
            continue
        lines.append(line[len(b"savings: "):] if line.startswith(b"savings: --") else line)
    return b"\n".join(lines)


def escaped_controls(out):
    shown = bytearray()
    i = 0
    while i < len(out):
        byte = out[i]
        if (byte < 0x20 and byte != 0x0A) or byte == 0x7F:
            shown += b"\\x%02x" % byte
        elif byte == 0xC2 and i + 1 < len(out) and 0x80 <= out[i + 1] <= 0x9F:
            shown += b"\\x%02x\\x%02x" % (byte, out[i + 1])
            i += 1
        else:
            shown.append(byte)
        i += 1
    return bytes(shown)


def calc_cases(r, count):
    whats = {"final": ["--principal", "--rate", "--years"],
             "rate": ["--principal", "--years", "--final"],
             "principal": ["--rate", "--years", "--final"],
             "years": ["--principal", "--rate", "--final"]}
    for _ in range(count):
        what = r.choice(list(whats))
        argv = ["calc", what]
        period = r.choice([None, "--annual", "--half-year", "--monthly"])
        if period:
            argv.append(period)
        for option in whats[what]:
            argv += [option, ENTRY_FORMS[r.randrange(len(ENTRY_FORMS))](r) or "1"]
        if what == "final" and r.random() < 0.2:
            argv.append("--table")
        yield argv


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--sessions", type=int, default=2000)
    parser.add_argument("--calc", type=int, default=500)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--pictures", type=int, default=10)
    args = parser.parse_args()
    r = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="compare-builds-")
    files = seed_sessions()
    for n in range(args.sessions):
        files.append((f"random-{n}", session(r)))
    differences = 0
    pictures = 0
    for index, (name, keys) in enumerate(files):
        path = os.path.join(work, "keys")
        with open(path, "wb") as out:
            out.write(keys)
        results = []
        with_picture = index % args.pictures == 0
        for build in (args.old, args.new):
            argv = [build, "replay", path]
            if with_picture:
                argv += ["--png", os.path.join(work, "picture.png")]
            code, out, err = run(argv)
            picture = b""
            if with_picture:
                with open(os.path.join(work, "picture.png"), "rb") as png:
                    picture = png.read()
                os.unlink(os.path.join(work, "picture.png"))
            results.append((code, escaped_controls(out), without_added_words(err), picture))
        pictures += with_picture
        if results[0] != results[1]:
            differences += 1
            print(f"replay {name}: differs ({keys!r})")
    calc_count = 0
    for argv in calc_cases(r, args.calc):
        calc_count += 1
        old, new = run([args.old] + argv), run([args.new] + argv)
        # Both sides: a build of today's main already has the added words.
        old = (old[0], old[1], without_added_words(old[2]))
        new = (new[0], new[1], without_added_words(new[2]))
        if old != new:
            differences += 1
            print(f"calc {' '.join(argv)}: differs\n  old {old}\n  new {new}")
    print(f"{len(files)} replay sessions ({pictures} with pictures), {calc_count} calc runs: "
          f"{differences} differ")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
