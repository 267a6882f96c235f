#!/usr/bin/env python3
"""Writes the Japanese message catalogue as a JSON object from each English
message to its translation, for the page's planner: the same po/ja.po as the
command line's gettext catalogue, compiled by msgfmt and read back by
Python's own gettext reader. Without a catalogue, an empty object.
Usage: catalogue_json.py PO_FILE OUT_FILE"""
import gettext
import json
import os
import subprocess
import sys
import tempfile

po, out = sys.argv[1], sys.argv[2]
messages = {}
if os.path.exists(po):
    with tempfile.TemporaryDirectory() as work:
        mo = os.path.join(work, "ja.mo")
        subprocess.run(["msgfmt", "--check", "-o", mo, po], check=True)
        with open(mo, "rb") as compiled:
            catalogue = gettext.GNUTranslations(compiled)
        # The header (the empty message) is no message of the program's.
        messages = {english: japanese for english, japanese in catalogue._catalog.items()
                    if isinstance(english, str) and english}
with open(out + ".new", "w", encoding="utf-8") as written:
    json.dump(messages, written, ensure_ascii=False, sort_keys=True)
os.replace(out + ".new", out)
