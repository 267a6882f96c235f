#!/usr/bin/python3
"""savings calc --json and savings plan --json against the one convention
docs/savings-json.schema.json writes down, through the real executable: each
outcome of each command is one object on stdout, indented by two spaces,
then a newline, valid under the schema (python3-jsonschema, draft 2020-12),
with the exit code and nothing on stderr; the keys a solve or a failure
carries, by hand.

Usage: json_output_test.py SAVINGS SCHEMA
"""

import json
import subprocess
import sys

import jsonschema

SAVINGS, SCHEMA = sys.argv[1], sys.argv[2]

# (command line, exit code, the definition of the schema it must match)
CASES = [
    (["calc", "final", "--principal", "1000", "--rate", "5", "--years", "10"], 0, "calc_answer"),
    (["calc", "final", "--monthly", "--principal", "1000", "--rate", "5", "--years", "2",
      "--table"], 0, "calc_answer"),
    (["calc", "rate", "--principal", "1000", "--years", "10", "--final", "2000"], 0,
     "calc_answer"),
    (["calc", "principal", "--rate", "5", "--years", "10", "--final", "2000"], 0, "calc_answer"),
    (["calc", "years", "--half-year", "--principal", "1000", "--rate", "5", "--final", "2000"], 0,
     "calc_answer"),
    (["calc", "final", "--principal", "0", "--rate", "5", "--years", "10"], 2, "calc_refused"),
    (["calc", "final", "--principal", "1E39", "--rate", "5", "--years", "10"], 1,
     "calc_run_time_error"),
    (["calc", "years", "--principal", "9.80717", "--rate", "5.5%", "--final", "747979687"], 1,
     "calc_run_time_error"),
    (["plan", "final", "--principal", "1000", "--rate", "10", "--years", "3"], 0, "plan_answer"),
    (["plan", "principal", "--rate", "10", "--years", "3", "--final", "1331"], 0, "plan_answer"),
    (["plan", "deposit", "--rate", "10", "--years", "3", "--final", "331", "--monthly"], 0,
     "plan_answer"),
    (["plan", "rate", "--principal", "100", "--deposit", "-230", "--years", "2", "--final",
      "-362"], 0, "plan_answer"),
    (["plan", "years", "--principal", "1000000", "--deposit", "30000", "--monthly", "--rate", "0.5",
      "--tax", "20.315", "--final", "5000000"], 0, "plan_answer"),
    (["plan", "final", "--principal", "1", "--rate", "100000", "--years", "0.01", "--per-year",
      "100000"], 0, "plan_answer"),
    (["plan", "years", "--principal", "1000", "--rate", "0", "--final", "2000"], 1,
     "plan_no_answer"),
    (["plan", "years", "--deposit", "100", "--rate", "-50", "--final", "300"], 1,
     "plan_no_answer"),
    (["plan", "rate", "--principal", "-1000", "--years", "5", "--final", "2000"], 1,
     "plan_no_answer"),
    (["plan", "deposit", "--rate", "5", "--years", "0", "--final", "10"], 1, "plan_no_answer"),
    (["plan", "final", "--rate", "5E-1", "--years", "3"], 2, "plan_refused"),
    (["plan", "rate", "--years", "3"], 2, "plan_refused"),
    (["plan", "final", "--rate", "5", "--years", "1", "--tax", "101"], 2, "plan_refused"),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(args):
    done = subprocess.run([SAVINGS] + args + ["--json"], capture_output=True, timeout=60,
                          env={"LANG": "C.UTF-8", "PATH": "/usr/bin:/bin"})
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def laid_out(text):
    mark = lambda number: "\0" + number + "\0"
    value = json.loads(text, parse_float=mark, parse_int=mark)
    dumped = json.dumps(value, indent=2, ensure_ascii=False)
    return dumped.replace('"\\u0000', "").replace('\\u0000"', "") + "\n"


with open(SCHEMA, encoding="utf-8") as file:
    schema = json.load(file)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

outputs = {}
for args, code, definition in CASES:
    name = " ".join(args)
    status, out, err = run(args)
    check(status == code, f"{name}: exit {status}, not {code}")
    check(err == "", f"{name}: stderr {err!r}")
    try:
        value = json.loads(out)
    except json.JSONDecodeError as error:
        failures.append(f"{name}: no JSON ({error}): {out!r}")
        continue
    outputs[name] = value
    # One object, two spaces of indent, the keys in their order, a newline:
    # Python's indented dump of the same object, each number as written.
    check(out == laid_out(out), f"{name}: not laid out as the convention says:\n{out}")
    for error in validator.iter_errors(value):
        failures.append(f"{name}: {error.message} at {list(error.absolute_path)}")
    # Matched by the definition named, not another one.
    one = jsonschema.Draft202012Validator({"$ref": f"#/$defs/{definition}", "$defs": schema["$defs"]})
    check(one.is_valid(value), f"{name}: not a {definition}")

# Which keys appear where, worked by hand.
two_roots = outputs["plan rate --principal 100 --deposit -230 --years 2 --final -362"]
check(two_roots["result"]["all"] == [10.000000000000002, 19.999999999999996] or
      [round(rate, 9) for rate in two_roots["result"]["all"]] == [10, 20],
      f"the two rates: {two_roots['result'].get('all')}")
final = outputs["plan final --principal 1000 --rate 10 --years 3"]
check("all" not in final["result"], "all beside a final")
check(final["result"]["value"] == 1331 and final["result"]["balance"] == 1331,
      f"1000·1.1³: {final['result']}")
check("final" not in final["inputs"], "the solved field among the inputs")
years = outputs["plan years --principal 1000000 --deposit 30000 --monthly --rate 0.5 --tax 20.315 "
                "--final 5000000"]
# 10.757 years exactly; the balance after the 130th deposit.
check(round(years["result"]["value"], 8) == 10.75748526, f"the exact years: {years['result']}")
check(years["result"]["whole_periods"] == 130 and years["result"]["deposits"] == 130,
      f"the whole periods: {years['result']}")
check(years["result"]["paid_in"] == 1000000 + 130 * 30000, f"paid in: {years['result']}")
limit = outputs["plan years --deposit 100 --rate -50 --final 300"]
check(limit.get("limit") == 200 and limit["error"] == "beyond_limit", f"the limit: {limit}")
stays = outputs["plan years --principal 1000 --rate 0 --final 2000"]
check("limit" not in stays and "hint" not in stays, f"stays_put carries more: {stays}")
signs = outputs["plan rate --principal -1000 --years 5 --final 2000"]
check(signs["error"] == "no_rate" and "hint" in signs, f"opposite signs: {signs}")
refused = outputs["plan final --rate 5E-1 --years 3"]
check(refused == {"solve": "final", "error": "bad_rate", "field": "rate",
                  "message": "--rate: a yearly rate in percent, such as 0.5, -1.25 or 2%"},
      f"a refused rate: {refused}")
beyond = outputs["plan final --principal 1 --rate 100000 --years 0.01 --per-year 100000"]
check(beyond["result"]["effective_rate"] is None and
      beyond["result"]["null_reasons"] == {"effective_rate": "more than the largest double"},
      f"a figure beyond the doubles: {beyond['result']}")

for failure in failures:
    print(failure)
print(f"{len(CASES)} command lines, {len(failures)} failures")
sys.exit(1 if failures else 0)
