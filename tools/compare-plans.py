#!/usr/bin/python3
"""Runs the same random plans through two builds of `savings plan` and compares them.

Usage: tools/compare-plans.py OLD_SAVINGS NEW_SAVINGS [--plans N] [--seed S] [--jobs J]

Each plan is made up the way a user types one: a field to solve for, the
other fields in the number forms the reader meets (commas, signs, "%",
"円", blanks, refused texts now and then), per-year by number or by
shorthand, --begin and --tax sometimes. Every plan runs as the answer in
words, --json, --table, --csv and with --svg FILE, in English and under a
Japanese locale; stdout, stderr, the exit code and the SVG file must be
the same byte for byte. The plans also go through --batch as one CSV.
Prints one line per difference and a summary; exit 1 when any differs.
"""

import argparse
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

FIELDS = ["principal", "deposit", "rate", "years", "final"]


def amount(r):
    forms = [
        lambda: str(r.randint(0, 10_000_000)),
        lambda: f"{r.randint(1, 999):,}{r.choice(['', ',000', ',000,000'])}",
        lambda: f"-{r.randint(1, 500_000)}",
        lambda: f"{r.randint(0, 99999)}.{r.randint(0, 99)}",
        lambda: f" {r.randint(1, 9999)}円",
    ]
    if r.random() < 0.04:
        return r.choice(["0", "1e5", "abc", "", "1,00", "--5", "0.0000001", "9" * 25])
    return r.choice(forms)()


def rate(r):
    forms = [
        lambda: f"{r.uniform(0, 15):.{r.randint(0, 4)}f}",
        lambda: f"{r.uniform(-5, 30):.2f}%",
    ]
    if r.random() < 0.05:
        return r.choice(["0", "100", "-100", "5E-1", "1e3", "x", "0.000001"])
    return r.choice(forms)()


def years(r):
    forms = [
        lambda: str(r.randint(0, 60)),
        lambda: f"{r.uniform(0, 40):.{r.randint(1, 3)}f}",
    ]
    if r.random() < 0.05:
        return r.choice(["0", "1000", "200000", "-1", "2.5", "y"])
    return r.choice(forms)()


def plan_args(r):
    solve = r.choice(FIELDS + ["tax"] * (r.random() < 0.02))
    args = [solve]
    makers = {"principal": amount, "deposit": amount, "rate": rate, "years": years,
              "final": amount}
    for field in FIELDS:
        if field == solve and r.random() > 0.01:
            continue
        if r.random() < 0.06:
            continue
        args += [f"--{field}", makers[field](r)]
    periods = r.random()
    if periods < 0.2:
        args.append(r.choice(["--annual", "--half-year", "--monthly"]))
    elif periods < 0.4:
        args += ["--per-year", r.choice(["1", "2", "4", "12", "52", "365", "0", "1,000", "x"][:8 + (r.random() < 0.1)])]
    elif periods < 0.42:
        args += ["--monthly", "--per-year", "12"]
    if r.random() < 0.2:
        args.append("--begin")
    if r.random() < 0.2:
        args += ["--tax", r.choice(["20.315", "0", "15%", "100", "-1"])]
    return args


OUTPUTS = [[], ["--json"], ["--table"], ["--csv"], ["--svg"]]
LANGUAGES = [{"LANG": "C.UTF-8"}, {"LANG": "ja_JP.UTF-8"}]


def run(program, args, env, folder):
    svg = None
    if args and args[-1] == "--svg":
        svg = os.path.join(folder, "chart.svg")
        if os.path.exists(svg):
            os.remove(svg)
        args = args + [svg]
    done = subprocess.run([program, "plan"] + args, capture_output=True, env=env, timeout=60)
    picture = None
    if svg and os.path.exists(svg):
        with open(svg, "rb") as f:
            picture = f.read()
    return done.returncode, done.stdout, done.stderr, picture


def compare_one(old, new, args, language, scratch):
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
    env.update(language)
    with tempfile.TemporaryDirectory(dir=scratch) as folder:
        a = run(old, list(args), env, folder)
        b = run(new, list(args), env, folder)
    if a != b:
        return a[0], f"{language['LANG']} savings plan {' '.join(args)}: {a!r} != {b!r}"
    return a[0], None


def csv_cell(text):
    return '"' + text.replace('"', '""') + '"' if any(c in text for c in ',"') else text


def batch_input(plans):
    columns = ["solve"] + FIELDS + ["per_year", "begin", "tax"]
    lines = [",".join(columns)]
    for args in plans:
        row = dict.fromkeys(columns, "")
        row["solve"] = args[0]
        i = 1
        while i < len(args):
            name = args[i][2:].replace("-", "_")
            if name in ("annual", "half_year", "monthly"):
                row["per_year"] = {"annual": "1", "half_year": "2", "monthly": "12"}[name]
            elif name == "begin":
                row["begin"] = "1"
            elif name in row and i + 1 < len(args):
                row[name] = args[i + 1]
                i += 1
            i += 1
        lines.append(",".join(csv_cell(row[c]) for c in columns))
    return ("\n".join(lines) + "\n").encode()


def compare_batch(old, new, plans):
    """1 when the two builds answer the plans as one --batch differently."""
    batch = batch_input(plans)
    env = dict(os.environ, LANG="C.UTF-8")
    outcomes = [subprocess.run([program, "plan", "--batch"], input=batch, capture_output=True,
                               timeout=600, env=env) for program in (old, new)]
    old_outcome, new_outcome = ((o.returncode, o.stdout, o.stderr) for o in outcomes)
    if old_outcome == new_outcome:
        return 0
    print(f"--batch of {len(plans)} rows differs")
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--plans", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    options = parser.parse_args()
    r = random.Random(options.seed)
    plans = [plan_args(r) for _ in range(options.plans)]
    cases = [(p + o, lang) for p in plans for o in OUTPUTS for lang in LANGUAGES]
    differences = 0
    exits = {}
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        for code, found in pool.map(
                lambda c: compare_one(options.old, options.new, c[0], c[1], scratch), cases):
            exits[code] = exits.get(code, 0) + 1
            if found:
                differences += 1
                print(found)
    differences += compare_batch(options.old, options.new, plans)
    print(f"{len(plans)} plans, {len(cases)} runs and one batch of {len(plans)} rows: "
          f"{differences} differences; exit codes {dict(sorted(exits.items()))}")
    return differences


if __name__ == "__main__":
    sys.exit(1 if main() else 0)
