// Fuzzes the planner's share address through the page's own reader
// (page/plan_address.js) and the planner's WebAssembly module under node:
// generated and mutated fragments are read as the page reads them, put
// into the form's fields as a text input keeps them (no line breaks), sent
// to the module as the page's request, and the reply checked: JSON, a
// known status, no nan or inf in any text, the chart well-formed XML
// (xmllint), the plan's JSON parsed. The address written from the fields
// and read again must give the same fields (trimmed, the solved one left
// out) and the same answer.
// Usage: node plan_address_fuzz.cjs WEB_DIR SECONDS [SEED]
// A failure prints the seed and the fragment; the same seed runs the same
// fragments again.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const vm = require("vm");
const { execFileSync } = require("child_process");
const loadPlanner = require("./planner_module.cjs");

// The page's script as the page runs it, a window of its own.
const window = {};
vm.runInNewContext(fs.readFileSync(path.join(__dirname, "..", "page", "plan_address.js"), "utf8"), window);
const address = window.SavingsPlanAddress;

const [webArg, secondsArg, seedArg] = process.argv.slice(2);
if (!webArg || !secondsArg) {
  console.error("usage: node plan_address_fuzz.cjs WEB_DIR SECONDS [SEED]");
  process.exit(2);
}
const web = path.resolve(webArg);
const seconds = Number(secondsArg);
const seed = seedArg === undefined ? (Date.now() ^ process.pid) >>> 0 : Number(seedArg) >>> 0;
const STATUSES = new Set(["answer", "failure", "missing", "refused"]);

// mulberry32: small, seeded, the same sequence on every machine.
function generator(start) {
  let state = start >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = generator(seed);
const below = (n) => Math.floor(random() * n);
const pick = (list) => list[below(list.length)];

const KEYS = [...address.FIELDS, ...address.FIELDS, "begin", "begin", "", "solve", "Principal",
  "__proto__", "constructor", "rate%3D", "<b>", "per_year ", "x"];
const SOLVE_WORDS = [...address.SOLVES, ...address.SOLVES, "", "per_year", "tax", "FINAL", "<svg>",
  "final%20", "NaN", "\uD800", "final=1"];
const VALUES = ["1,000,000", "1000000", "2.5", "10", "3", "12", "2", "0", "-5", "-100,000",
  "20.315", "100", "0.0001", "1e3", "1e308", "1e-308", "NaN", "nan", "Infinity", "-inf", "",
  " 12 ", "\u3000１２\u3000", "１，０００", "２．５", "<script>alert(1)</script>", "<svg/>",
  "&amp;", "&", "=", "#", "%", "%E", "%ZZ", "%ED%A0%80", "%C0%AF", "%F0%9F%92%B0", "\uD800",
  "\uDC00x", "a\nb", "1\r\n0", "\u0000", "\u202E99", "99999999999999999999999", "0x10",
  "1_000", "1.2.3", "--5", "+5", ".5", "5.", "1,00,0", "\u00A0" + "7", "'\"`$(x)"];
const ALPHABET = "0123456789,.-+e&=#%<>/\"' \u3000１\uD800\uDC00nNaIf?;\n";

function value() {
  let text = below(20) === 0 ? pick(["9", "1,", "%2", "&"]).repeat(1 + below(20000)) : pick(VALUES);
  if (below(3) === 0) text += pick(VALUES);
  const way = below(4);
  if (way === 0) {
    try { text = encodeURIComponent(text); } catch { /* a lone surrogate: kept raw */ }
  } else if (way === 1) {
    try { text = encodeURIComponent(text).replace(/%2C/g, ","); } catch { /* as above */ }
  }
  return text;
}

function generated() {
  const head = below(25) === 0 ? pick(["#plan", "#Plan=", "plan=", "#plan==", "##plan=", ""]) : "#plan=";
  const parts = [pick(SOLVE_WORDS)];
  // Half of them start from a plan that can be answered, so that the
  // answers, tables and charts are fuzzed too.
  if (below(2) === 0) {
    const sound = { principal: "1,000,000", deposit: "10,000", rate: "2.5", years: "10", final: "2,000,000" };
    for (const [name, text] of Object.entries(sound)) if (name !== parts[0] && below(4) !== 0) parts.push(`${name}=${text}`);
  }
  const count = below(12);
  for (let i = 0; i < count; ++i) {
    const key = pick(KEYS);
    parts.push(below(6) === 0 ? key : `${key}=${value()}`);
  }
  return head + parts.join("&");
}

function mutated(text) {
  const chars = Array.from(text);
  const edits = 1 + below(4);
  for (let i = 0; i < edits; ++i) {
    const at = below(chars.length + 1);
    const way = below(3);
    if (way === 0) chars.splice(at, 0, ALPHABET[below(ALPHABET.length)]);
    else if (way === 1) chars.splice(at, 1);
    else chars.splice(at, 1, ALPHABET[below(ALPHABET.length)]);
  }
  return chars.join("");
}

// The form as planner.js leaves it after reading the address: the solve
// the address names, else the form's own (a fresh page's: final); each
// field as a text input keeps a value, without line breaks.
function formFrom(plan) {
  const fields = {};
  for (const name of address.FIELDS) fields[name] = plan.fields[name].replace(/[\r\n]/g, "");
  return { solve: plan.solve ?? "final", fields, begin: plan.begin };
}

function strings(value, out) {
  if (typeof value === "string") out.push(value);
  else if (Array.isArray(value)) for (const item of value) strings(item, out);
  else if (value && typeof value === "object") for (const item of Object.values(value)) strings(item, out);
  return out;
}

class Fault extends Error {}
function check(condition, what) { if (!condition) throw new Fault(what); }

loadPlanner(web).then((planner) => {
  function reply(asked) {
    const out = planner(JSON.stringify(asked));
    try { return JSON.parse(out); } catch (error) { throw new Fault(`the reply is no JSON: ${error.message}`); }
  }

  const charts = new Map();  // chart -> the fragment that drew it first
  const corpus = [];
  let runs = 0;
  let answers = 0;
  let current = "";
  const start = Date.now();

  function one(typed, language) {
    current = typed;
    // The address bar's text as location.hash gives it: what the URL
    // parser escapes escaped, a lone surrogate as U+FFFD.
    let fragment;
    try {
      fragment = new URL(typed, "https://page.example/").hash;
    } catch (error) {
      // Not an address at all ("//" and then a host no URL can have): no
      // page opens at it, so there is nothing for the page to read.
      if (error instanceof TypeError) return;
      throw error;
    }
    const plan = address.read(fragment);
    if (!fragment.startsWith("#plan=")) {
      check(plan === null, "a fragment without #plan= was read as a plan");
      return;
    }
    check(plan !== null, "a #plan= fragment was not read");
    const form = formFrom(plan);
    const first = reply({ ...form, language });
    check(STATUSES.has(first.status), `unknown status ${JSON.stringify(first.status)}`);
    for (const text of strings(first, [])) {
      check(!/\b(nan|inf|infinity)\b/i.test(text), `nan or inf in the reply: ${JSON.stringify(text.slice(0, 200))}`);
    }
    if (typeof first.json === "string") JSON.parse(first.json);
    if (first.status === "answer") {
      ++answers;
      if (typeof first.svg === "string" && !charts.has(first.svg)) charts.set(first.svg, fragment);
    }

    // Shared and opened again.
    const shared = address.write(form);
    const again = address.read(shared);
    check(again !== null && again.solve === form.solve, `the solve did not come back from ${shared}`);
    check(again.begin === form.begin, "begin did not come back");
    for (const name of address.FIELDS) {
      let expected = name === form.solve ? "" : form.fields[name].replace(/^[ \t]+|[ \t]+$/g, "");
      if (expected === "" && name === "per_year") expected = "1";
      check(again.fields[name] === expected,
        `${name}: ${JSON.stringify(again.fields[name])} came back for ${JSON.stringify(expected)} from ${shared}`);
    }
    const reopened = formFrom(again);
    // An empty periods-a-year is left out and comes back as 1; from then on
    // the address stays as it is.
    const written = address.write(reopened);
    check(address.write(formFrom(address.read(written))) === written, "the address written again differs");
    // The writer on its own: a lone surrogate typed into a field.
    check(address.read(address.write({ ...form, fields: { ...form.fields, [pick(address.FIELDS)]: "1\uD800" } })) !== null,
      "a lone surrogate stopped the writing");
    const second = reply({ ...reopened, language });
    for (const key of ["status", "field", "error", "json", "value", "lines", "csv", "svg"]) {
      check(JSON.stringify(first[key]) === JSON.stringify(second[key]),
        `the shared address answers otherwise (${key}): ${JSON.stringify(first[key])} then ${JSON.stringify(second[key])}`);
    }
    ++runs;
  }

  try {
    while (Date.now() - start < seconds * 1000) {
      const fragment = corpus.length > 0 && below(2) === 0 ? mutated(pick(corpus)) : generated();
      one(fragment, below(2) === 0 ? "ja" : "en");
      if (corpus.length < 500) corpus.push(fragment);
      else corpus[below(corpus.length)] = fragment;
    }
  } catch (error) {
    console.error(`FAILED (seed ${seed}): ${error.message.slice(0, 1000)}`);
    console.error(`fragment: ${JSON.stringify(current.slice(0, 1000))}`);
    if (!(error instanceof Fault)) console.error(error.stack);
    process.exit(1);
  }

  // Every distinct chart through xmllint at once.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "plan-address-fuzz-"));
  const files = [];
  let index = 0;
  for (const svg of charts.keys()) {
    const file = path.join(folder, `chart-${index++}.svg`);
    fs.writeFileSync(file, svg);
    files.push(file);
  }
  try {
    if (files.length > 0) execFileSync("xmllint", ["--noout", ...files], { stdio: ["ignore", "ignore", "pipe"] });
  } catch (error) {
    const text = String(error.stderr || error.message);
    const file = (text.match(/chart-(\d+)\.svg/) || [])[1];
    console.error(`FAILED (seed ${seed}): a chart is no well-formed XML\n${text.slice(0, 1000)}`);
    if (file !== undefined) console.error(`fragment: ${JSON.stringify([...charts.values()][Number(file)].slice(0, 1000))}`);
    process.exit(1);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  check(answers > 0, "no fragment was answered");
  console.log(`plan address fuzz: seed ${seed}, ${runs} fragments in ${seconds} s, ` +
    `${answers} answered, ${charts.size} distinct charts well-formed`);
});
