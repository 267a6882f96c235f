#!/bin/bash
# Writes the seed sessions of program_fuzz into fuzz/corpus/program/: each of
# the twelve screens calculated once, each error, the break, the command bar's
# keys, special keys and modifiers, two-byte characters, and redirected input.
# The first byte of a seed chooses the console flags ("0" the keyboard and the
# screen, "1" input redirected, "3" input and output redirected); "\0" then a
# byte below 0x1E is a special key (0x00-0x09 F1-F10, 0x0A-0x13 SHIFT+F1-F10,
# 0x14 ROLL UP, 0x15 ROLL DOWN, 0x16 INS, 0x17 DEL, 0x18 up, 0x19 left,
# 0x1A right, 0x1B down, 0x1C HOME/CLR, 0x1D HELP; +0x20 with CTRL, +0x40
# with GRPH); "\0\xC0" then a byte types that byte with GRPH.
set -euo pipefail
cd "$(dirname "$0")/corpus/program"

seed() { printf "$2" >"$1"; }

# Each screen: the period key, the quantity key, three entries, the key that
# brings up the command bar, BS. Field order: final amount P R Y, rate P Y T,
# principal R Y T, years P R T.
periods=(annual halfyear monthly)
quantities=(final rate principal years)
entries=('1000\r5\r10\r' '1000\r10\r2000\r' '5\r10\r2000\r' '1000\r5\r2000\r')
for p in 0 1 2; do
  for q in 0 1 2 3; do
    seed "screen-${periods[p]}-${quantities[q]}" "0$((p + 1))$((q + 1))${entries[q]} \x08"
  done
done

seed error-6-overflow '0111000\r99999\r99999\r'
seed error-11-division-by-zero '0141000\r1E-9\r2000\r'
seed error-13-percent-mark '0111000\r5.5%%\r'
seed error-5-log-of-zero '0141E30\r5\r1E-30\r'
seed error-62-input-ends-in-entry '01110'
seed break-ctrl-c '011123\x03'
seed break-ctrl-c-then-key '0211\x03x'
seed command-bar-keys '0111000\r5\r10\r /\x1bx1000\r5\r10\r 2\x00\x00310'
seed menus-refused-keys '0\x00\x00\x00\x18x4 \x82\xa0\r\x1b05\x033'
seed entry-editing '0121\x00\x16234\x00\x19\x00\x19\x00\x17\x00\x1c9\x00\x1d\x00\x1a\x10\x0b\x05\x06\x02\x15\t\x14\x0a\r10\r2000\r'
seed entry-refused-and-asked-again '0130\r-3\r1,2\r"5"\r\x82\x50\r10\r2000\r'
seed entry-lead-bytes '0131\x81\r\x82\x00\x18\x9f\x82\x51\r5\r10\r2000\r'
seed entry-modifiers '0111\x00\xc0\r\x00\x3a\x00\x570\r5\r10\r \x08'
seed redirected-input-ends-in-menu '11'
seed redirected-input-ends-in-entry '3141000\r5\r'
seed redirected-input-calculation '3221000\r10\r3000\r \x08'
