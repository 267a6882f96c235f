#!/usr/bin/python3
"""savings plan --batch beside the programs that read and write CSV.

Usage: plan_batch_consumers_test.py SAVINGS

The batch's output, from rows of every kind (answers, errors, blank lines,
rows of the wrong width, cells holding commas, quotes and line breaks), read
by Python's csv module and by pandas: the header's columns on every row, and
the numbers as the batch wrote them. A sheet saved as CSV by LibreOffice
(headless) is read by the batch, with the answers worked by hand; the
batch's output opened in LibreOffice and saved again gives the same numbers
to the 15 significant digits that LibreOffice writes (the batch's numbers
are its shortest that read back; LibreOffice keeps fewer). Without pandas or
LibreOffice the test says so and is skipped (77), except where CI is set,
where that fails.
"""
import csv
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def missing(what):
    if os.environ.get("CI"):
        sys.exit(f"FAILED: {what} is not installed, and CI is set, so this test may not be skipped")
    print(f"SKIPPED: {what} is not installed")
    sys.exit(SKIP)


def batch(savings, path):
    run = subprocess.run([savings, "plan", "--batch", path, "--quiet"], capture_output=True)
    assert run.returncode in (0, 1), run.stderr
    return run.stdout.decode("utf-8")


ROWS = (
    'customer,solve,principal,deposit,rate,years,final,per_year,begin\n'
    '"Ito, ""Ken""",final,1000,,10,3,,,\n'
    '"two\nlines",rate,1000,,,3,1331,,\n'
    '=SUM(A1:A2),principal,,,10,3,1331,1.0,FALSE\n'
    '\n'
    'short,final,1000\n'
    'long,final,1000,,10,3,,,,extra\n'
    'quote,final,"1,000",,10,3,,,TRUE\n'
    'tiny,final,0.0000001,,0,1,,,\n'
    'huge,final,100000000000000000000,,0,1,,,\n'
    'two rates,rate,100,-230,,2,-362,,\n'
    'none,years,1000,,0,,2000,,\n'
)


def check_readers(savings, work):
    path = os.path.join(work, "rows.csv")
    with open(path, "w", newline="") as f:
        f.write(ROWS)
    out = batch(savings, path)
    rows = list(csv.reader(io.StringIO(out, newline="")))
    header = rows[0]
    assert header[-4:] == ["result", "result_2", "error", "message"], header
    assert len(rows) == 12, rows  # the header and a row for each of 11
    for row in rows:
        assert len(row) == len(header), row
    by_name = {row[0]: row for row in rows[1:]}
    assert by_name['Ito, "Ken"'][9] == "1331"
    assert by_name["two\nlines"][9] == "10"
    assert by_name["=SUM(A1:A2)"][9] == "1000"
    assert by_name["short"][11:] == ["bad_row", "3 cells where the header has 9"]
    assert by_name["long"][11:] == ["bad_row", "10 cells where the header has 9"]
    assert by_name["tiny"][9] == "0.0000001"
    assert by_name["huge"][9] == "100000000000000000000"
    assert by_name["two rates"][9:11] == ["10", "20"]
    assert by_name["none"][11] == "stays_put"
    assert rows[4] == [""] * 11 + ["blank", "a blank line"], rows[4]
    for row in rows[1:]:
        for cell in row[11:]:
            assert cell[:1] not in ("=", "+", "-", "@"), row

    try:
        import pandas
    except ImportError:
        missing("python3-pandas")
    frame = pandas.read_csv(io.StringIO(out), dtype=str, keep_default_na=False)
    assert list(frame.columns) == header, list(frame.columns)
    assert len(frame) == 11
    for (_, row), written in zip(frame.iterrows(), rows[1:]):
        assert list(row) == written, (list(row), written)
    numbers = pandas.read_csv(io.StringIO(out), usecols=["result"])["result"]
    for value, text in zip(numbers, (row[9] for row in rows[1:])):
        if text:
            assert value == float(text), (value, text)


SHEET_CELL = '<table:table-cell office:value-type="{kind}"{value}><text:p>{text}</text:p></table:table-cell>'


def cell(value):
    if isinstance(value, bool):
        return SHEET_CELL.format(kind="boolean", value=f' office:boolean-value="{str(value).lower()}"',
                                 text=str(value).upper())
    if isinstance(value, (int, float)):
        return SHEET_CELL.format(kind="float", value=f' office:value="{value}"', text=value)
    text = value.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
    return SHEET_CELL.format(kind="string", value="", text=text)


def sheet(rows):
    body = "".join("<table:table-row>" + "".join(cell(v) for v in row) + "</table:table-row>"
                   for row in rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            '<office:body><office:spreadsheet><table:table table:name="plans">'
            + body + "</table:table></office:spreadsheet></office:body></office:document>\n")


def check_libreoffice(savings, work):
    soffice = shutil.which("soffice")
    if not soffice:
        missing("libreoffice-calc-nogui")
    profile = "file://" + os.path.join(work, "profile")

    def convert(source, target, *filters):
        run = subprocess.run([soffice, f"-env:UserInstallation={profile}", "--headless", *filters,
                              "--convert-to", target, "--outdir", os.path.join(work, "lo"), source],
                             capture_output=True, timeout=120)
        assert run.returncode == 0, run.stderr
        name = os.path.splitext(os.path.basename(source))[0] + ".csv"
        with open(os.path.join(work, "lo", name), newline="") as f:
            return f.read()

    # 1000 at 10 % for 3 years: 1331; 100 a month at 12 % a year for a year
    # at the start of each month: 100·1.01·(1.01^12 − 1)/0.01 = 1280.9328...
    source = os.path.join(work, "plans.fods")
    with open(source, "w") as f:
        f.write(sheet([["name", "solve", "principal", "deposit", "rate", "years", "per_year", "begin"],
                       ['Ito, "Ken"', "final", 1000, "", 10, 3, 1, False],
                       ["monthly", "final", "", 100, 12, 1, 12, True],
                       ["back", "principal", "", "", 10, 3, 1, False]]))
    saved = convert(source, "csv")
    saved_path = os.path.join(work, "saved.csv")
    with open(saved_path, "w", newline="") as f:
        f.write(saved)
    out = batch(savings, saved_path)
    rows = list(csv.reader(io.StringIO(out, newline="")))
    assert [row[0] for row in rows] == ["name", 'Ito, "Ken"', "monthly", "back"], rows
    assert rows[1][8] == "1331", rows[1]
    assert abs(float(rows[2][8]) - 1280.9328043328942) < 1e-9, rows[2]
    assert rows[3][10] == "missing_final", rows[3]
    for row in rows:
        assert len(row) == len(rows[0]), row

    # The batch's output, with numbers of every size, opened and saved again.
    numbers_path = os.path.join(work, "numbers.csv")
    with open(numbers_path, "w", newline="") as f:
        f.write("solve,principal,rate,years,per_year\n")
        for i in range(40):
            f.write(f"final,{(i * 7919) % 100000 / 7 + 1},{i % 13 * 0.37},{1 + i % 30},12\n")
    out = batch(savings, numbers_path)
    out_path = os.path.join(work, "answers.csv")
    with open(out_path, "w", newline="") as f:
        f.write(out)
    again = convert(out_path, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false",
                    "--infilter=CSV:44,34,76,1")
    written = list(csv.reader(io.StringIO(out, newline="")))
    reopened = list(csv.reader(io.StringIO(again, newline="")))
    assert len(written) == len(reopened) == 41
    for ours, theirs in zip(written[1:], reopened[1:]):
        # Within a unit of LibreOffice's fifteenth digit, which it rounds its
        # own way (6744.219511975015 is written 6744.21951197502).
        value = float(ours[5])
        unit = 10 ** (math.floor(math.log10(abs(value))) - 14)
        assert abs(float(theirs[5]) - value) <= unit, (ours, theirs)


def main():
    savings = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        check_readers(savings, work)
        check_libreoffice(savings, work)
    print("plan_batch_consumers_test: passed")


main()
