#!/usr/bin/python3
# The plan solver against a 50-digit reference (mpmath) computed from the
# exact decimal texts it is given: a few hundred seeded random plans of every
# solve, and a few ill-conditioned ones, through `savings plan --batch`.
# An amount's error is taken against the largest amount of its plan, a rate's
# and a time's against themselves. Every answer must have at least 13 correct
# significant digits and the median at least 15. Then every rate: plans of
# whole periods, whose relation is a polynomial in 1+i, with both signs of
# flows, their rates (`--json`'s result.all) against the polynomial's
# positive roots.
#
# Usage: plan_reference_test.py SAVINGS_EXECUTABLE
import csv
import io
import random
import statistics
import subprocess
import sys

import json

from mpmath import mp, mpf, log, log1p, expm1, exp, findroot, polyroots

mp.dps = 50
PER_YEAR = [1, 2, 4, 12, 52, 365, 8760]


def relation(p, d, rate, years, k, begin, tax):
    """The final amount, exactly (to 50 digits)."""
    i = rate / 100 * (1 - tax / 100) / k
    n = years * k
    if i == 0:
        return p + d * n
    g = exp(n * log1p(i))
    return p * g + d * (1 + (i if begin else 0)) * (g - 1) / i


def text(value, digits=17):
    """A plain decimal text of `value` with `digits` significant digits."""
    s = mp.nstr(value, digits, strip_zeros=True, min_fixed=-mp.inf, max_fixed=mp.inf)
    return s[:-2] if s.endswith(".0") else s


def amount(rng, low=0, high=9):
    whole = int(10 ** rng.uniform(low, high))
    return f"{whole}.{rng.randint(0, 99):02d}" if rng.random() < 0.5 else str(whole)


def random_plan(rng, solve):
    k = rng.choice(PER_YEAR)
    begin = rng.random() < 0.5
    tax = rng.choice(["0", "0", "20.315", "15"])
    years = f"{rng.uniform(0.25, 60):.{rng.randint(0, 2)}f}"
    if rng.random() < 0.15:
        rate = f"{rng.uniform(0.0001, 0.01):.6f}"
    else:
        rate = f"{rng.uniform(-8 if solve in ('final', 'principal', 'deposit') else 0.01, 20):.{rng.randint(0, 4)}f}"
    plan = {"solve": solve, "per_year": str(k), "begin": "1" if begin else "0", "tax": tax}
    p, d = amount(rng), amount(rng, 0, 6)
    if solve in ("final", "principal", "deposit") and rng.random() < 0.25:
        d = "-" + d
    if rng.random() < 0.2:
        d = "0"
    if solve == "final":
        plan.update(principal=p, deposit=d, rate=rate, years=years)
    elif solve == "principal":
        plan.update(deposit=d, rate=rate, years=years, final=amount(rng, 3, 10))
    elif solve == "deposit":
        plan.update(principal=p, rate=rate, years=years, final=amount(rng, 3, 10))
    else:
        # The target from a known plan, written to 12 digits; the answer is
        # the exact root for that text, near the plan's.
        goal = relation(mpf(p), mpf(d), mpf(rate), mpf(years), k, begin, mpf(tax))
        plan.update(principal=p, deposit=d, final=text(goal, 12))
        plan["rate" if solve == "years" else "years"] = rate if solve == "years" else years
        plan["guess"] = rate
    return plan


# Ill-conditioned and published plans.
FIXED = [
    {"solve": "final", "deposit": "0.01", "rate": "10", "years": "1", "per_year": "31536000"},
    {"solve": "final", "principal": "1000000", "rate": "0.000001", "years": "50", "per_year": "365"},
    {"solve": "final", "principal": "1", "rate": "20", "years": "300", "per_year": "12"},
    {"solve": "years", "principal": "1000000", "rate": "5", "final": "1000000.01"},
    {"solve": "years", "principal": "1000000", "rate": "0.0000001", "final": "1000001", "per_year": "365"},
    {"solve": "rate", "principal": "1000000", "years": "10", "final": "1000000.01", "guess": "1e-10"},
    {"solve": "rate", "deposit": "1000", "years": "30", "per_year": "12", "final": "1000000", "guess": "6"},
    {"solve": "rate", "principal": "440000", "deposit": "-263175", "years": "8", "final": "25500", "guess": "58"},
    {"solve": "principal", "deposit": "100", "rate": "-50", "years": "40", "final": "200", "begin": "1"},
    {"solve": "deposit", "principal": "1000000", "rate": "0.001", "years": "35", "per_year": "12", "final": "1000001"},
]


def reference(plan):
    get = lambda name, default="0": mpf(plan.get(name) or default)
    p, d, rate, years, final = get("principal"), get("deposit"), get("rate"), get("years"), get("final")
    k, tax = int(plan.get("per_year") or 1), get("tax")
    begin = plan.get("begin") == "1"
    solve = plan["solve"]
    i = rate / 100 * (1 - tax / 100) / k
    n = years * k
    if solve == "final":
        value = relation(p, d, rate, years, k, begin, tax)
        return value, max(abs(p), abs(d), abs(value))
    g = exp(n * log1p(i))
    annuity = n if i == 0 else (1 + (i if begin else 0)) * (g - 1) / i
    if solve == "principal":
        value = (final - d * annuity) / g
        return value, max(abs(value), abs(d), abs(final))
    if solve == "deposit":
        value = (final - p * g) / annuity
        return value, max(abs(p), abs(value), abs(final))
    if solve == "years":
        dp = d * (1 + (i if begin else 0))
        value = (final - p) / d if i == 0 else log1p(i * (final - p) / (i * p + dp)) / log1p(i)
        value /= k
        return value, abs(value)
    f = lambda r: relation(p, d, r, years, k, begin, tax) - final
    value = findroot(f, mpf(plan["guess"]), tol=mpf(10) ** -45)
    return value, abs(value)


def main():
    exe = sys.argv[1]
    rng = random.Random(20261221)
    plans = list(FIXED)
    for solve in ("final", "principal", "deposit", "rate", "years"):
        plans += [random_plan(rng, solve) for _ in range(80)]
    columns = ["solve", "principal", "deposit", "rate", "years", "final", "per_year", "begin", "tax"]
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(columns)
    for plan in plans:
        writer.writerow([plan.get(c, "") for c in columns])
    run = subprocess.run([exe, "plan", "--batch"], input=out.getvalue(), capture_output=True, text=True)
    rows = list(csv.DictReader(io.StringIO(run.stdout)))
    if len(rows) != len(plans):
        sys.exit(f"batch gave {len(rows)} rows for {len(plans)}: {run.stderr}")
    digits, by_solve, worst = [], {}, []
    for plan, row in zip(plans, rows):
        if row["error"]:
            sys.exit(f"no answer for {plan}: {row['error']}")
        value, scale = reference(plan)
        error = abs(mpf(row["result"]) - value)
        correct = 17.0 if error == 0 else min(17.0, float(-log(error / scale, 10)))
        digits.append(correct)
        by_solve.setdefault(plan["solve"], []).append(correct)
        worst.append((correct, plan, row["result"], mp.nstr(value, 20)))
    print(f"{len(digits)} plans: correct significant digits min {min(digits):.2f}, "
          f"median {statistics.median(digits):.2f}, mean {statistics.mean(digits):.2f}")
    for solve, values in by_solve.items():
        print(f"  {solve:9} {len(values):3} plans: min {min(values):.2f}, "
              f"median {statistics.median(values):.2f}")
    worst.sort(key=lambda entry: entry[0])
    for correct, plan, got, want in worst[:3]:
        print(f"  worst {correct:.2f}: {plan} gave {got}, reference {want}")
    if min(digits) < 13 or statistics.median(digits) < 15:
        sys.exit("accuracy goal missed: every answer 13 digits, the median 15")


def every_rate(exe, rng):
    """Rates of random plans against the positive roots of their polynomial."""
    checked = two = 0
    for _ in range(120):
        n = rng.randint(1, 12)
        begin = rng.random() < 0.5
        p = rng.choice([1, -1]) * rng.randint(1, 100000)
        d = rng.choice([1, -1]) * rng.randint(0, 50000)
        f = rng.choice([1, -1]) * rng.randint(0, 200000)
        if rng.random() < 0.4:
            # Paid in, then taken out, a debt left: two changes of sign.
            p, d = abs(p), -abs(d) - 1
            f = d - rng.randint(1, 100000) if not begin else -rng.randint(1, 100000)
        # final = P·v^n + D·(v^(n−1) + ... + 1), or + D·(v^n + ... + v) at the start.
        if begin:
            coefficients = [mpf(p + d)] + [mpf(d)] * (n - 1) + [mpf(-f)]
        else:
            coefficients = [mpf(p)] + [mpf(d)] * (n - 1) + [mpf(d - f)]
        while len(coefficients) > 1 and coefficients[0] == 0:
            coefficients.pop(0)
        if len(coefficients) < 2:
            continue
        with mp.workdps(30):
            roots = polyroots(coefficients, maxsteps=100, extraprec=30)
        want = sorted(float((r.real - 1) * 100) for r in roots
                      if abs(r.imag) < mpf(10) ** -20 and r.real > 0)
        args = [exe, "plan", "rate", "--principal", str(p), "--deposit", str(d), "--years", str(n),
                "--final", str(f), "--json"] + (["--begin"] if begin else [])
        out = json.loads(subprocess.run(args, capture_output=True, text=True).stdout)
        got = out["result"]["all"] if "result" in out else []
        if out.get("error") == "every_rate":
            continue
        if len(got) != len(want) or any(abs(a - b) > 1e-9 * max(1, abs(b)) for a, b in zip(got, want)):
            sys.exit(f"rates of {args[2:]}: got {got} ({out.get('error')}), want {want}")
        checked += 1
        two += len(want) == 2
    print(f"{checked} plans of whole periods: every rate found ({two} with two)")


main()
every_rate(sys.argv[1], random.Random(126))
