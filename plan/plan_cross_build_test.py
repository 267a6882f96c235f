#!/usr/bin/python3
# The same plans through two builds of the solver, compared bit for bit:
# the reference test's published and ill-conditioned plans, 10,000 random
# ones and 2,200 whose terms cancel (the wide evaluation's; another seed), through this build's `savings plan --batch`, and
# either through another native build's (--program: the optimised build
# beside the sanitizer build, a clang build beside a gcc one) or through the
# page's WebAssembly module under node (--wasm WEB_DIR), whose JSON is then
# compared whole with `savings plan --json` on the first few hundred plans.
#
# With --without-fma, this build's own program run again on an emulated
# x86-64 processor that has no fused multiply-add (qemu-x86_64 -cpu Nehalem),
# where the products' errors come from Dekker's split alone; the solver's
# tests (SOLVER_TEST) run there first, and check that the program chose so.
#
# With --wasm the module is built into BUILD/web first (frontends/web/
# build.sh). Where emscripten or node or the other build is missing the test
# is skipped (exit 77); under CI, where CI is set, that is a failure instead.
#
# Usage: plan_cross_build_test.py SAVINGS --program OTHER_SAVINGS
#        plan_cross_build_test.py SAVINGS --without-fma SOLVER_TEST
#        plan_cross_build_test.py SAVINGS --wasm BUILD
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plan_reference_test import batch_output, ill_conditioned_plans, run_batch, test_plans  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OPTIONS = {"principal": "--principal", "deposit": "--deposit", "rate": "--rate",
           "years": "--years", "final": "--final", "per_year": "--per-year", "tax": "--tax"}
WHOLE_JSON = 300


def batch_text(exe, plans):
    return batch_output(exe, plans).stdout


def against_program(exe, other, plans):
    mine, theirs = batch_text(exe, plans), batch_text(other, plans)
    if not mine.count("\n") == len(plans) + 1:
        sys.exit(f"{exe} gave {mine.count(chr(10)) - 1} rows for {len(plans)} plans")
    for number, (a, b) in enumerate(zip(mine.split("\n"), theirs.split("\n"))):
        if a != b:
            sys.exit(f"row {number} differs:\n  {exe}: {a}\n  {other}: {b}")
    if mine != theirs:
        sys.exit(f"{other} gave other rows than {exe}")
    print(f"{len(plans)} plans: {exe} and {other} give the same bytes")


def command(plan):
    args = ["plan", plan["solve"]]
    for name, option in OPTIONS.items():
        if plan.get(name) and name != plan["solve"]:
            args += [option, plan[name]]
    return args + (["--begin"] if plan.get("begin") == "1" else []) + ["--json"]


def against_wasm(exe, web, plans):
    requests = []
    for plan in plans:
        fields = {name: plan[name] for name in OPTIONS if plan.get(name) and name != plan["solve"]}
        requests.append(json.dumps({"solve": plan["solve"], "fields": fields,
                                    "begin": plan.get("begin") == "1", "language": "en"}))
    run = subprocess.run(["node", os.path.join(HERE, "..", "frontends", "web", "test", "planner_batch.cjs"), web],
                         input="\n".join(requests) + "\n", capture_output=True, text=True)
    replies = [json.loads(line) for line in run.stdout.split("\n") if line]
    if len(replies) != len(plans):
        sys.exit(f"the module gave {len(replies)} replies for {len(plans)} plans: {run.stderr}")
    rows = run_batch(exe, plans)
    for plan, row, reply in zip(plans, rows, replies):
        error = row["error"].split(":")[0]
        if reply["error"] != error:
            sys.exit(f"{plan}: the module's error {reply['error']!r}, the batch's {error!r}")
        if error:
            continue
        value = json.loads(reply["json"])["result"]["value"]
        # Both texts are the shortest that read back, so equal doubles are
        # equal texts; compared as doubles, bit for bit.
        if float(row["result"]).hex() != float(value).hex():
            sys.exit(f"{plan}: the module gave {value!r}, the batch {row['result']}")
    for plan, reply in zip(plans[:WHOLE_JSON], replies):
        native = subprocess.run([exe] + command(plan), capture_output=True, text=True).stdout.strip()
        if reply["json"] and native != reply["json"]:
            sys.exit(f"{plan}:\n  --json: {native}\n  module: {reply['json']}")
    print(f"{len(plans)} plans: the module and {exe} give the same values; "
          f"the first {WHOLE_JSON} the same JSON")


def missing(what):
    if os.environ.get("CI"):
        sys.exit(f"FAILED: {what} (CI is set, so the cross-build test may not be skipped)")
    print(f"SKIPPED: {what}")
    sys.exit(77)


# A processor of 2008: SSE 4.2, no AVX and so no fused multiply-add.
EMULATED = ["-cpu", "Nehalem"]


def without_fma(exe, solver_test, plans):
    qemu = shutil.which("qemu-x86_64")
    if qemu is None:
        missing("no qemu-x86_64 to emulate a processor without a fused multiply-add")
    run = subprocess.run([qemu] + EMULATED + [solver_test], capture_output=True, text=True,
                         env=dict(os.environ, SAVINGS_TEST_WITHOUT_FMA="1"))
    if run.returncode != 0:
        sys.exit(f"the solver's tests on the emulated processor failed:\n{run.stdout}{run.stderr}")
    with tempfile.TemporaryDirectory() as folder:
        emulated = os.path.join(folder, "savings-emulated")
        with open(emulated, "w") as script:
            script.write(f'#!/bin/sh\nexec "{qemu}" {" ".join(EMULATED)} "{exe}" "$@"\n')
        os.chmod(emulated, 0o755)
        against_program(exe, emulated, plans)


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in ("--program", "--without-fma", "--wasm"):
        sys.exit("usage: plan_cross_build_test.py SAVINGS --program OTHER_SAVINGS | "
                 "--without-fma SOLVER_TEST | --wasm BUILD")
    exe, how, other = sys.argv[1:]
    plans = test_plans(2000, seed=29) + ill_conditioned_plans(random.Random(30), 600)
    if how == "--without-fma":
        without_fma(exe, other, plans)
        return
    if how == "--program":
        if not os.access(other, os.X_OK):
            missing(f"no other build's program at {other} (make test builds it)")
        against_program(exe, other, plans)
        return
    for tool in ("emcc", "node"):
        if shutil.which(tool) is None:
            missing(f"no {tool} for the page's module")
    build = subprocess.run([os.path.join(HERE, "..", "frontends", "web", "build.sh"), other, "2"],
                           stdout=subprocess.DEVNULL)
    if build.returncode != 0:
        sys.exit("building the page's module failed")
    against_wasm(exe, os.path.join(other, "web"), plans)


main()
