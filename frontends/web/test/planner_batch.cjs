// The page's planner module (planner-module.js and .wasm) under node, for
// the plan's cross-build test: one request a line on standard input (the
// page's JSON), one line out for each: the reply's status, its error and
// the value and rates as --json writes them.
// Usage: node planner_batch.cjs WEB_DIR < requests
"use strict";
const fs = require("fs");
const path = require("path");
const loadPlanner = require("./planner_module.cjs");

loadPlanner(path.resolve(process.argv[2])).then((reply) => {
  const lines = fs.readFileSync(0, "utf8").split("\n").filter((line) => line !== "");
  const out = [];
  for (const line of lines) {
    const parsed = JSON.parse(reply(line));
    out.push(JSON.stringify({status: parsed.status, error: parsed.error || "", json: parsed.json || ""}));
  }
  process.stdout.write(out.join("\n") + "\n");
});
