#!/usr/bin/python3
# The plan solver against a 50-digit reference (mpmath) computed from the
# exact decimal texts it is given, through `savings plan --batch`: seeded
# random plans of every solve (2,000 of each) and the ill-conditioned and
# published ones. Every answer must be the double nearest the exact value;
# where the exact value lies so close to the midpoint of two doubles that
# the solver's working precision (about 2^-100) cannot tell which is
# nearer, either neighbour passes and the case is counted. The worst error
# in units of the last place (ulps) is shown for each solve. Then every
# rate: plans of whole periods, whose relation is a polynomial in 1+i, with
# both signs of flows, their rates (`--json`'s result.all) against the
# polynomial's roots above -100 %, each the nearest double.
#
# Usage: plan_reference_test.py SAVINGS_EXECUTABLE [PLANS_OF_EACH_SOLVE]
import csv
import decimal
import io
import random
import subprocess
import sys

import json
from fractions import Fraction
import math

from mpmath import mp, mpf, log1p, exp, findroot, polyroots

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
    years = "1" if float(years) == 0 else years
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


# Ill-conditioned and published plans: the penny a second, a rate of two
# roots, a loan's rate that a Newton solver from one start misses, rates near
# -100 % a period, 19-digit amounts, 10,000 years, daily periods, answers that
# are small differences of large amounts, answers that are exactly 0.
FIXED = [
    {"solve": "final", "deposit": "0.01", "rate": "10", "years": "1", "per_year": "31536000"},
    {"solve": "final", "principal": "1000000", "rate": "0.000001", "years": "50", "per_year": "365"},
    {"solve": "final", "principal": "1", "rate": "20", "years": "300", "per_year": "12"},
    {"solve": "years", "principal": "1000000", "rate": "5", "final": "1000000.01"},
    {"solve": "years", "principal": "1000000", "rate": "0.0000001", "final": "1000001", "per_year": "365"},
    {"solve": "rate", "principal": "1000000", "years": "10", "final": "1000000.01", "guess": "1e-10"},
    {"solve": "rate", "deposit": "1000", "years": "30", "per_year": "12", "final": "1000000", "guess": "6"},
    {"solve": "rate", "principal": "440000", "deposit": "-263175", "years": "8", "final": "25500", "guess": "58"},
    {"solve": "rate", "principal": "100", "deposit": "-230", "years": "2", "final": "-362", "guess": "10"},
    {"solve": "principal", "deposit": "100", "rate": "-50", "years": "40", "final": "200", "begin": "1"},
    {"solve": "deposit", "principal": "1000000", "rate": "0.001", "years": "35", "per_year": "12", "final": "1000001"},
    {"solve": "final", "principal": "1000", "deposit": "10", "rate": "-99.9999", "years": "3"},
    {"solve": "final", "principal": "1000", "deposit": "10", "rate": "-1199.99", "years": "2", "per_year": "12"},
    {"solve": "principal", "deposit": "5", "rate": "-99.99", "years": "4", "final": "7"},
    {"solve": "final", "principal": "1234567890123456789", "deposit": "987654321987654321", "rate": "1.5", "years": "20"},
    {"solve": "deposit", "principal": "9999999999999999999", "rate": "0.7", "years": "12", "final": "9999999999999999999.5"},
    {"solve": "final", "principal": "1", "rate": "0.1", "years": "10000"},
    {"solve": "principal", "deposit": "3", "rate": "0.05", "years": "10000", "per_year": "4", "final": "1000000000"},
    {"solve": "final", "principal": "500000", "deposit": "1000", "rate": "0.3", "years": "25", "per_year": "365", "begin": "1"},
    {"solve": "years", "principal": "100000", "deposit": "100", "rate": "2", "per_year": "365", "final": "2000000"},
    {"solve": "principal", "deposit": "60743.63", "rate": "0.0038", "years": "15", "final": "911396.856998"},
    {"solve": "deposit", "principal": "1000000", "rate": "3", "years": "10", "final": "1343916.3793"},
    {"solve": "principal", "deposit": "480.39", "rate": "0", "years": "46", "final": "22097.94"},
    {"solve": "final", "principal": "22097.94", "deposit": "-480.39", "rate": "0", "years": "46"},
    {"solve": "deposit", "principal": "100", "rate": "10", "years": "1", "final": "110"},
    {"solve": "final", "principal": "100", "deposit": "-110", "rate": "10", "years": "1"},
]

def numbers(plan, number):
    """The plan's principal, deposit, rate, years, final, periods a year,
    tax, deposits at the start, and its rate a period, as `number`s."""
    get = lambda name: number(plan.get(name) or "0")
    k, tax, rate = int(plan.get("per_year") or 1), get("tax"), get("rate")
    i = rate / 100 * (1 - tax / 100) / k
    return get("principal"), get("deposit"), rate, get("years"), get("final"), k, tax, plan.get("begin") == "1", i


def exact_reference(plan, most_periods=2000):
    """The exact answer as a fraction where the relation is rational: no
    interest, or a whole number of periods (up to `most_periods`); else None."""
    p, d, rate, years, final, k, tax, begin, i = numbers(plan, Fraction)
    solve = plan["solve"]
    if solve == "rate":
        # The root 0, where the relation holds without interest.
        n = years * k
        return Fraction(0) if n != 0 and p + d * n == final else None
    if solve == "years":
        return None
    n = years * k
    if i != 0 and (n.denominator != 1 or n > most_periods):
        return None
    g = (1 + i) ** int(n) if i != 0 else Fraction(1)
    annuity = n if i == 0 else (1 + (i if begin else 0)) * (g - 1) / i
    if solve == "final":
        return p * g + d * annuity
    if solve == "principal":
        return (final - d * annuity) / g
    return (final - p * g) / annuity


def reference(plan):
    """The exact answer."""
    exact = exact_reference(plan)
    if exact is not None:
        return mpf(exact.numerator) / exact.denominator
    p, d, rate, years, final, k, tax, begin, i = numbers(plan, mpf)
    solve = plan["solve"]
    n = years * k
    if solve == "final":
        return relation(p, d, rate, years, k, begin, tax)
    g = exp(n * log1p(i))
    annuity = n if i == 0 else (1 + (i if begin else 0)) * (g - 1) / i
    if solve == "principal":
        return (final - d * annuity) / g
    if solve == "deposit":
        return (final - p * g) / annuity
    if solve == "years":
        dp = d * (1 + (i if begin else 0))
        if final == p:
            return mpf(0)
        value = (final - p) / d if i == 0 else log1p(i * (final - p) / (i * p + dp)) / log1p(i)
        return value / k
    f = lambda r: relation(p, d, r, years, k, begin, tax) - final
    return findroot(f, mpf(plan["guess"]), tol=mpf(10) ** -45, verify=False)


def neighbours(value):
    """The two doubles about `value` (equal when it is one) and their midpoint."""
    low = float(value)
    if mpf(low) > value:
        low = math.nextafter(low, -math.inf)
    high = low if mpf(low) == value else math.nextafter(low, math.inf)
    return low, high, (mpf(low) + mpf(high)) / 2


def judge(got, value):
    """'nearest', 'midpoint' (too close to tell; got is one neighbour) or the
    error in ulps of a wrong answer."""
    low, high, middle = neighbours(value)
    if low == high:
        return "nearest" if got == low else abs(mpf(got) - value) / ulp(low)
    nearest = low if value < middle else high
    if abs(value - middle) <= abs(value) * mpf(2) ** -98 and got in (low, high):
        return "midpoint"
    return "nearest" if got == nearest else abs(mpf(got) - value) / ulp(nearest)


def ulp(x):
    return mpf(math.ulp(x)) if x != 0 else mpf(math.ulp(0.0))


def batch_output(exe, plans):
    """What `savings plan --batch` writes for the plans."""
    columns = ["solve", "principal", "deposit", "rate", "years", "final", "per_year", "begin", "tax"]
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(columns)
    for plan in plans:
        writer.writerow([plan.get(c, "") for c in columns])
    return subprocess.run([exe, "plan", "--batch"], input=out.getvalue(), capture_output=True, text=True)


def run_batch(exe, plans):
    run = batch_output(exe, plans)
    rows = list(csv.DictReader(io.StringIO(run.stdout)))
    if len(rows) != len(plans):
        sys.exit(f"batch gave {len(rows)} rows for {len(plans)}: {run.stderr}")
    return rows


def test_plans(each, seed=20270101):
    """The published and ill-conditioned plans, then `each` random plans of
    every solve."""
    rng = random.Random(seed)
    plans = list(FIXED)
    for solve in ("final", "principal", "deposit", "rate", "years"):
        plans += [random_plan(rng, solve) for _ in range(each)]
    return plans


def main(exe, each):
    plans = test_plans(each)
    rows = run_batch(exe, plans)
    wrong, midpoints, worst = [], 0, {}
    for plan, row in zip(plans, rows):
        if row["error"]:
            sys.exit(f"no answer for {plan}: {row['error']}")
        value = reference(plan)
        got = float(row["result"])
        verdict = judge(got, value)
        solve = plan["solve"]
        error = mpf(0) if verdict in ("nearest", "midpoint") else verdict
        worst[solve] = max(worst.get(solve, mpf(0)), abs(mpf(got) - value) / ulp(float(value)))
        if verdict == "midpoint":
            midpoints += 1
        elif verdict != "nearest":
            wrong.append((error, plan, row["result"], mp.nstr(value, 25)))
    counts = {solve: sum(p["solve"] == solve for p in plans) for solve in worst}
    print(f"{len(plans)} plans: {len(plans) - len(wrong) - midpoints} the nearest double, "
          f"{midpoints} too close to a midpoint to tell, {len(wrong)} not the nearest")
    for solve, error in worst.items():
        print(f"  {solve:9} {counts[solve]:5} plans: worst {float(error):.3f} ulps")
    wrong.sort(key=lambda entry: -entry[0])
    for error, plan, got, want in wrong[:5]:
        print(f"  off by {float(error):.2f} ulps: {plan} gave {got}, exact {want}")
    if wrong:
        sys.exit("an answer is not the double nearest the exact value")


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
        # Each real root above 0 polished at 50 digits: (v − 1)·100 percent.
        poly = lambda v: mp.polyval(coefficients, v)
        exact = sorted((findroot(poly, r.real, tol=mpf(10) ** -45, verify=False) - 1) * 100 for r in roots
                       if abs(r.imag) < mpf(10) ** -20 and r.real > 0)
        want = [float(r) for r in exact]
        args = [exe, "plan", "rate", "--principal", str(p), "--deposit", str(d), "--years", str(n),
                "--final", str(f), "--json"] + (["--begin"] if begin else [])
        out = json.loads(subprocess.run(args, capture_output=True, text=True).stdout)
        got = out["result"]["all"] if "result" in out else []
        if out.get("error") == "every_rate":
            continue
        if len(got) != len(want) or any(judge(a, b) not in ("nearest", "midpoint") for a, b in zip(got, exact)):
            sys.exit(f"rates of {args[2:]}: got {got} ({out.get('error')}), want {want}")
        checked += 1
        two += len(want) == 2
    print(f"{checked} plans of whole periods: every rate found, each the nearest double ({two} with two)")


def table_rows(exe, rng):
    """Each row's balance of random plans' year tables (`--csv`) against the
    exact balance at that row's end: within one ulp (the nearest double, or
    its neighbour where the balance is the sum of the row's doubles)."""
    worst, rows = mpf(0), 0
    plans = [{"solve": "final", "principal": "4", "deposit": "-9", "rate": "225", "years": "999"}]
    plans += [random_plan(rng, "final") for _ in range(150)]
    for plan in plans:
        args = [exe] + [a for a in ["plan", "final"]]
        for name, option in (("principal", "--principal"), ("deposit", "--deposit"), ("rate", "--rate"),
                             ("years", "--years"), ("per_year", "--per-year"), ("tax", "--tax")):
            if plan.get(name):
                args += [option, plan[name]]
        if plan.get("begin") == "1":
            args.append("--begin")
        out = subprocess.run(args + ["--csv"], capture_output=True, text=True).stdout
        get = lambda name, default="0": mpf(plan.get(name) or default)
        years = get("years")
        for row in csv.DictReader(io.StringIO(out)):
            at = min(mpf(row["year"]), years)
            k = int(plan.get("per_year") or 1)
            periods = Fraction(row["year"]) * k if mpf(row["year"]) < years else Fraction(plan["years"]) * k
            if periods.denominator == 1 and periods <= 2000:
                # Whole periods: exactly, as a fraction (a balance that stays
                # put stays put exactly, where 50 digits of 3.25^999 would not).
                fixed = dict(plan, solve="final", years=str(periods / k), per_year=str(k))
                exact = exact_reference(fixed)
                want = mpf(exact.numerator) / exact.denominator
            else:
                want = relation(get("principal"), get("deposit"), get("rate"), at, k,
                                plan.get("begin") == "1", get("tax"))
            got = float(row["balance"])
            error = abs(mpf(got) - want) / ulp(float(want))
            worst = max(worst, error)
            rows += 1
            if error > 1:
                sys.exit(f"{plan}: year {row['year']} balance {row['balance']}, exact {mp.nstr(want, 20)}")
    print(f"{rows} rows of {len(plans)} tables: every balance within {float(worst):.3f} ulps of the exact one")


def plain(value):
    """The shortest text that reads back to the double `value`, without an
    exponent (as --json writes it, spelled out)."""
    text = repr(float(value))
    return format(decimal.Decimal(text), "f") if "e" in text else text


def cents(value):
    """A fraction of whole hundredths as a decimal text."""
    hundredths = value * 100
    assert hundredths.denominator == 1
    sign, whole = ("-" if hundredths < 0 else ""), abs(hundredths.numerator)
    return f"{sign}{whole // 100}.{whole % 100:02d}"


def ill_conditioned_plans(rng, count):
    """Plans whose answer is what is left when large terms cancel, or that
    compound long and fast: loans solved for the final amount with the
    deposit that pays them off, written as the double nearest it (a final
    amount near 0); the same over a fraction of a period, where the relation
    is not rational; principals left by a final amount that nearly equals the
    deposits' sum; deposits over long periods at high rates that nearly reach
    the target without them; years to a target a few cents past a large
    principal."""
    plans = []
    for _ in range(count):
        k = rng.choice([1, 2, 4, 12])
        years = rng.randint(1, 30)
        rate = f"{rng.uniform(0.5, 18):.{rng.randint(1, 3)}f}"
        begin = rng.random() < 0.3
        loan = amount(rng, 4, 9)
        i = Fraction(rate) / 100 / k
        g = (1 + i) ** (years * k)
        pays_off = Fraction(loan) * g * i / ((g - 1) * (1 + (i if begin else 0)))
        common = {"per_year": str(k), "begin": "1" if begin else "0", "rate": rate}
        plans.append(dict(common, solve="final", principal="-" + loan, deposit=plain(pays_off),
                          years=str(years)))
        # A fraction of a period more, and its deposit: e^(n·log1p(i)), no
        # fraction.
        with mp.workdps(60):
            n = (years + mpf("0.3")) * k
            grown = exp(n * log1p(mpf(i.numerator) / i.denominator))
            i_mp = grown ** (1 / n) - 1
            fractional = mpf(loan) * grown * i_mp / ((grown - 1) * (1 + (i_mp if begin else 0)))
        plans.append(dict(common, solve="final", principal="-" + loan, deposit=plain(fractional),
                          years=f"{years}.3"))
        deposit = amount(rng, 2, 6)
        sum_of_deposits = Fraction(deposit) * (1 + (i if begin else 0)) * (g - 1) / i
        plans.append(dict(common, solve="principal", deposit=deposit, years=str(years),
                          final=f"{float(sum_of_deposits):.6f}"))
    for _ in range(count // 3):
        # A target within a cent of the principal grown: a deposit near 0.
        k = rng.choice([1, 12])
        years = rng.randint(50, 160) if k == 1 else rng.randint(5, 15)
        rate = f"{rng.uniform(15, 60):.2f}"
        principal = amount(rng, 2, 8)
        i = Fraction(rate) / 100 / k
        grown = Fraction(principal) * (1 + i) ** (years * k)
        while grown >= 10 ** 30:
            # At most 32 digits with the cents: the reader carries 38.
            years -= 1
            grown = Fraction(principal) * (1 + i) ** (years * k)
        plans.append({"solve": "deposit", "principal": principal, "rate": rate, "years": str(years),
                      "per_year": str(k), "final": cents(Fraction(round(grown * 100), 100))})
        # A target a few cents past a principal of 10^14 to 10^17.
        principal = amount(rng, 14, 17)
        plans.append({"solve": "years", "principal": principal, "deposit": amount(rng, 0, 4),
                      "rate": f"{rng.uniform(0.1, 20):.2f}", "per_year": str(rng.choice(PER_YEAR)),
                      "final": cents(Fraction(principal) + Fraction(rng.randint(1, 999), 100))})
    return plans


def hard_cases(exe, rng, count):
    """The ill-conditioned plans against exact fractions (whole periods) or
    mpmath at 120 digits, each the nearest double."""
    plans = ill_conditioned_plans(rng, count)
    rows = run_batch(exe, plans)
    nearest = midpoints = 0
    with mp.workdps(120):
        for plan, row in zip(plans, rows):
            if row["error"]:
                sys.exit(f"no answer for {plan}: {row['error']}")
            exact = exact_reference(plan, most_periods=20000)
            value = mpf(exact.numerator) / exact.denominator if exact is not None else reference(plan)
            verdict = judge(float(row["result"]), value)
            if verdict == "midpoint":
                midpoints += 1
            elif verdict != "nearest":
                sys.exit(f"{plan} gave {row['result']}, exact {mp.nstr(value, 30)} "
                         f"({float(verdict):.2f} ulps off)")
            else:
                nearest += 1
    print(f"{len(plans)} ill-conditioned plans: {nearest} the nearest double, "
          f"{midpoints} too close to a midpoint to tell")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2000)
    every_rate(sys.argv[1], random.Random(126))
    table_rows(sys.argv[1], random.Random(7))
    hard_cases(sys.argv[1], random.Random(29), int(sys.argv[3]) if len(sys.argv) > 3 else 1500)
