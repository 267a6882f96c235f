#!/usr/bin/python3
"""Types the same sessions into two builds of the terminal program, each in
its own tmux pane of 80x25, and compares what the pane shows, colours
included, after every key group and after the program has ended.

Usage: tools/compare-terminal.py OLD_SAVINGS NEW_SAVINGS [--sessions N] [--seed S]

The sessions are those of compare-builds.py (the seeds of fuzz/corpus/program
and made-up ones), cut into groups at each RETURN; a group is typed once the
pane has shown the same picture for a while, so each picture compared is the
settled one; a session that differs is typed once more, in case a loaded
machine drew more slowly than the quiet time. Cells count as they look: a
blank's foreground is not compared unless it is underlined. Prints one line
per difference and a summary; exit 1 when any session differs. Needs tmux.
"""

import argparse
import os
import random
import runpy
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# compare-builds.py's sessions, run from its file (its name is no module name).
COMPARE_BUILDS = runpy.run_path(os.path.join(HERE, "compare-builds.py"))


# A socket of this run's own: two comparisons at once on one machine would
# otherwise share one server, and the first to end would kill the other's panes.
SOCKET = "compare-terminal-%d" % os.getpid()


def tmux(*argv):
    return subprocess.run(["tmux", "-L", SOCKET] + list(argv), capture_output=True,
                          check=False).stdout


def visible_cells(picture):
    """The pane's cells as they look: each character with its background, and
    with its foreground where one shows (not on a blank without underline), so
    that a blank written in another pen does not count as a difference."""
    cells = []
    fg, bg, underline, reverse = 39, 49, False, False
    text = picture.decode("utf-8", "replace")
    i = 0
    while i < len(text):
        if text.startswith("\x1b[", i):
            end = text.index("m", i)
            codes = [int(c) if c else 0 for c in text[i + 2:end].split(";")]
            j = 0
            while j < len(codes):
                code = codes[j]
                if code == 0:
                    fg, bg, underline, reverse = 39, 49, False, False
                elif code in (38, 48) and j + 1 < len(codes):
                    size = 3 if codes[j + 1] == 5 else 5
                    value = tuple(codes[j:j + size])
                    fg, bg = (value, bg) if code == 38 else (fg, value)
                    j += size - 1
                elif 30 <= code <= 39 or 90 <= code <= 97:
                    fg = code
                elif 40 <= code <= 49 or 100 <= code <= 107:
                    bg = code
                elif code == 4:
                    underline = True
                elif code == 24:
                    underline = False
                elif code == 7:
                    reverse = True
                elif code == 27:
                    reverse = False
                j += 1
            i = end + 1
            continue
        shown_fg, shown_bg = (bg, fg) if reverse else (fg, bg)
        char = text[i]
        if char in " \n" and not underline:
            cells.append((char, None, shown_bg, False))
        else:
            cells.append((char, shown_fg, shown_bg, underline))
        i += 1
    return cells


def settled_picture(pane, quiet=0.4, limit=10.0):
    last, since, start = None, time.monotonic(), time.monotonic()
    while time.monotonic() - start < limit:
        picture = tmux("capture-pane", "-p", "-e", "-t", pane)
        if picture != last:
            last, since = picture, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return visible_cells(picture)
        time.sleep(0.02)
    return visible_cells(last)


def groups_of(keys):
    group = bytearray()
    for byte in keys:
        group.append(byte)
        if byte == 0x0D:
            yield bytes(group)
            group = bytearray()
    if group:
        yield bytes(group)


def pictures_of(build, keys, name):
    pane = f"s{name}"
    tmux("new-session", "-d", "-s", pane, "-x", "80", "-y", "25",
         f"{build}; echo EXIT=$?; sleep 600")
    pictures = [settled_picture(pane)]
    for group in groups_of(keys):
        tmux("send-keys", "-t", pane, "-H", *[f"{b:02x}" for b in group])
        pictures.append(settled_picture(pane))
    tmux("kill-session", "-t", pane)
    return pictures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--sessions", type=int, default=40)
    parser.add_argument("--seed", type=int, default=2)
    args = parser.parse_args()
    r = random.Random(args.seed)
    sessions = COMPARE_BUILDS["seed_sessions"](keyboard_only=True)  # as typed into a terminal
    sessions += [(f"random-{n}", COMPARE_BUILDS["session"](r)) for n in range(args.sessions)]
    differences = 0
    for index, (name, keys) in enumerate(sessions):
        old = pictures_of(args.old, keys, f"{index}o")
        new = pictures_of(args.new, keys, f"{index}n")
        if old != new:  # a loaded machine can outlast the quiet time: once more
            old = pictures_of(args.old, keys, f"{index}O")
            new = pictures_of(args.new, keys, f"{index}N")
        if old != new:
            differences += 1
            step = next(i for i, (a, b) in enumerate(zip(old + [b""], new + [b""])) if a != b)
            print(f"{name}: differs after key group {step} ({keys!r})")
    tmux("kill-server")
    print(f"{len(sessions)} terminal sessions: {differences} differ")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
