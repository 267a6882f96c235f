// The page's planner module (planner-module.js and .wasm in WEB_DIR) under
// node: resolves to reply(request text) -> the reply's text, as the page
// calls it.
"use strict";
const fs = require("fs");
const path = require("path");

module.exports = function loadPlanner(web) {
  const create = require(path.join(web, "planner-module.js"));
  const bytes = fs.readFileSync(path.join(web, "planner-module.wasm"));
  return create({
    // The module is built for the page, which fetches its wasm; here the
    // bytes are handed over instead.
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(bytes, imports).then((result) => done(result.instance));
      return {};
    },
  }).then((module) => (text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const request = module._malloc(size);
    module.stringToUTF8(text, request, size);
    const reply = module._savings_planner_reply(request);
    const out = module.UTF8ToString(reply);
    module._savings_planner_free(reply);
    module._free(request);
    return out;
  });
};
