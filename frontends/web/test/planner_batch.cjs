// The page's planner module (planner-module.js and .wasm) under node, for
// the plan's cross-build test: one request a line on standard input (the
// page's JSON), one line out for each: the reply's status, its error and
// the value and rates as --json writes them.
// Usage: node planner_batch.cjs WEB_DIR < requests
"use strict";
const fs = require("fs");
const path = require("path");

const dir = path.resolve(process.argv[2]);
const create = require(path.join(dir, "planner-module.js"));
const bytes = fs.readFileSync(path.join(dir, "planner-module.wasm"));

create({
  // The module is built for the page, which fetches its wasm; here the
  // bytes are handed over instead.
  instantiateWasm(imports, done) {
    WebAssembly.instantiate(bytes, imports).then((result) => done(result.instance));
    return {};
  },
}).then((module) => {
  const lines = fs.readFileSync(0, "utf8").split("\n").filter((line) => line !== "");
  const out = [];
  for (const line of lines) {
    const size = module.lengthBytesUTF8(line) + 1;
    const request = module._malloc(size);
    module.stringToUTF8(line, request, size);
    const reply = module._savings_planner_reply(request);
    const parsed = JSON.parse(module.UTF8ToString(reply));
    module._savings_planner_free(reply);
    module._free(request);
    out.push(JSON.stringify({status: parsed.status, error: parsed.error || "", json: parsed.json || ""}));
  }
  process.stdout.write(out.join("\n") + "\n");
});
