#!/usr/bin/python3
"""The man pages' sections in the order man-pages(7) gives them; sections of
their own (KEYS, COMMAND-LINE USE, ...) may stand anywhere between.

Usage: sections_test.py PAGE...
"""

import re
import sys

ORDER = ["NAME", "SYNOPSIS", "CONFIGURATION", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
         "RETURN VALUE", "ERRORS", "ENVIRONMENT", "FILES", "ATTRIBUTES", "VERSIONS",
         "STANDARDS", "HISTORY", "NOTES", "CAVEATS", "BUGS", "EXAMPLES", "AUTHORS",
         "REPORTING BUGS", "COPYRIGHT", "SEE ALSO"]

failed = False
for page in sys.argv[1:]:
    with open(page, encoding="utf-8") as file:
        names = [name.strip().strip('"') for name in re.findall(r"(?m)^\.SH (.*)$", file.read())]
    known = [name for name in names if name in ORDER]
    if known != sorted(known, key=ORDER.index):
        print(f"{page}: {', '.join(known)}; man-pages(7) has {', '.join(sorted(known, key=ORDER.index))}")
        failed = True
    for needed in ["NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "SEE ALSO"]:
        if needed not in names:
            print(f"{page}: no {needed}")
            failed = True
sys.exit(1 if failed else 0)
