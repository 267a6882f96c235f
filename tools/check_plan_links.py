#!/usr/bin/python3
"""Checks that the plan's libraries need nothing above them to link.

Usage: check_plan_links.py NM ARCHIVES LINKS

ARCHIVES: the plan's static libraries, comma-separated. LINKS: what they
link, comma-separated. Each link must be one of the plan's own libraries
or an outside package's (a name with "::"); and every symbol of the
program's namespace that an archive uses must be defined in one of them,
so that no function is left for a program above to define at link time.
Prints each problem; exit 1 when there is any.
"""

import os
import subprocess
import sys


def symbols(nm, archive, flag):
    done = subprocess.run([nm, "-C", flag, archive], capture_output=True, text=True, check=True)
    found = set()
    for line in done.stdout.splitlines():
        parts = line.split(None, 2) if line[:1] not in " " else ["", *line.split(None, 1)]
        if len(parts) == 3 and parts[2].startswith("savings::"):
            found.add((parts[1], parts[2]))
    return found


def main():
    nm, archives, links = sys.argv[1], sys.argv[2].split(","), sys.argv[3].split(",")
    names = {os.path.splitext(os.path.basename(a))[0].removeprefix("lib") for a in archives}
    problems = [f"the plan links {link}, which is not its own nor an outside package's"
                for link in links if link and link not in names and "::" not in link]
    defined = set()
    needed = {}
    for archive in archives:
        defined |= {name for _, name in symbols(nm, archive, "--defined-only")}
        for kind, name in symbols(nm, archive, "--undefined-only"):
            if kind == "U":
                needed.setdefault(name, os.path.basename(archive))
    problems += [f"{archive} needs {name}, which no library of the plan defines"
                 for name, archive in sorted(needed.items()) if name not in defined]
    if not archives or not defined:
        problems.append("no symbols read from the plan's libraries")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
