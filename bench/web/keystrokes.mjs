// The planner's answer to a keystroke, measured in headless Chromium: edits
// typed into the planner's fields as a user types them (digits, backspaces,
// the unknown switched with the arrow keys, long monthly plans, rate solves,
// a rate with two roots), each key pressed once the whole reply to the one
// before it (the answer, and the table and chart a build may draw after
// it) is on the screen, at a random point of the next frame. A keystroke's
// time runs, as the browser's Event Timing measures it, from the key's
// press (its keydown's time stamp, so that the input delay counts) to the
// presentation of a frame, here the first frame whose commit ended after
// the answer was put on the page (#planner-section without
// data-computing): both taken exact from Chromium's performance trace (a
// PerformanceObserver's entries are rounded to 8 ms and leave out those
// under 16). Beside it Event Timing's own duration for the key (to the
// paint after its events, which need not show the answer), the time of
// each key spent in the planner's wasm calls (before its answer was on the
// page, and in all), and the same keys typed into a bare page's input: the
// frame clock's share. The median and the 95th percentile over every key
// of every round, and the machine's load average.
//
// Usage: node bench/web/keystrokes.mjs WEB_FOLDER [OTHER_WEB_FOLDER...] [ROUNDS]
// With more folders than one each round goes through them all in turn (a
// "before" and an "after" in the same minute); ROUNDS 5 unless given.
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..', '..', 'frontends', 'web');
const { chromium } = createRequire(join(web, 'package.json'))('playwright-core');
const { serve } = await import(join(web, 'serve.mjs'));

const args = process.argv.slice(2);
const roundsArgument = /^\d+$/.test(args.at(-1) ?? '') ? Number(args.pop()) : 5;
const folders = args;
if (folders.length < 1) {
  console.error('usage: node bench/web/keystrokes.mjs WEB_FOLDER [OTHER_WEB_FOLDER...] [ROUNDS]');
  process.exit(2);
}

// The edits, in order, on one page: [field or radio, what is typed]. A
// text is typed key by key; {key} is a named key; a field is entered with
// its text selected, as a user who tabs into it finds it, or with the caret
// at its end where the edit begins with a named key.
const EDITS = [
  // Monthly deposits with the Japanese tax, the final amount solved.
  ['principal', '1,000,000'],
  ['deposit', '30000'],
  ['rate', '1.5'],
  ['years', '20'],
  // The periods a year from 1 to 12 with the caret at the end: a 1 typed
  // over the 1 selected would change nothing on the screen, and a frame
  // that changes nothing is not presented (Event Timing then gives the key
  // the time of the next frame that is).
  ['per_year', '{Backspace}12'],
  ['tax', '20.315'],
  // Changed with backspaces: 3 then 25000 (325,000), 1 then 0.8 (10.8 %).
  ['deposit', '{Backspace}{Backspace}{Backspace}{Backspace}25000'],
  ['rate', '{Backspace}{Backspace}0.8'],
  // Long plans: 60 and 100 years of monthly deposits.
  ['years', '60'],
  ['years', '{Backspace}{Backspace}100'],
  ['years', '{Backspace}{Backspace}{Backspace}35'],
  // The unknown switched with the arrow keys: principal, deposit, rate.
  ['solve:final', '{ArrowRight}{ArrowRight}{ArrowRight}'],
  // Rate solves while the final amount is typed anew: 20,000,000, then
  // 20 and 5,000,000 (205,000,000).
  ['final', '20000000'],
  ['final', '{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}5,000,000'],
  ['years', '{Backspace}{Backspace}40'],
  // A rate with two roots: 100 paid in, 210 taken out at the end of each
  // of two years, 320 owed; yearly, without the tax.
  ['per_year', '1'],
  ['tax', '{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}0'],
  ['principal', '100'],
  ['deposit', '-210'],
  ['years', '2'],
  ['final', '-320'],
  // The unknown switched on: the years, the final amount, the principal.
  ['solve:rate', '{ArrowRight}{ArrowRight}{ArrowRight}'],
  ['rate', '3'],
];

// Each key of a text: named keys in braces, the rest character by character.
function keysOf(text) {
  return text.match(/\{[^}]+\}|./gu).map((key) => (key.startsWith('{') ? key.slice(1, -1) : key));
}

// In the page, from before its first script: every keydown's time stamp, the
// time the planner last put an answer on the page, the wasm calls' time, and
// a frame's end after the answer (a task queued from the next animation
// frame), each keystroke's record in window.keystrokes.
function instrument() {
  const keys = [];
  window.keystrokes = keys;
  let wasm = 0;
  addEventListener('keydown', (event) => {
    keys.push({ key: event.key, down: event.timeStamp, wasm: 0, wasmAll: 0, answered: null, framed: null });
    wasm = 0;
  }, true);
  // The answer is on the page when the section is no longer computing
  // (every key types into a field the planner solves anew), the whole
  // reply when it is no longer drawing either (the table and the chart,
  // which a build may draw after the answer).
  const watch = (section) => {
    new MutationObserver(() => {
      const last = keys.at(-1);
      if (!last || last.framed !== null || section.dataset.computing !== undefined) return;
      if (last.answered === null) {
        last.answered = performance.now();
        last.wasm = wasm;
      }
      if (section.dataset.drawing !== undefined || last.drawn) return;
      last.drawn = true;
      last.wasmAll = wasm;
      requestAnimationFrame(() => setTimeout(() => { last.framed = performance.now(); }));
    }).observe(section, { attributes: true, attributeFilter: ['data-computing', 'data-drawing'], childList: true,
                          subtree: true, characterData: true });
  };
  new MutationObserver((changes, observer) => {
    const section = document.getElementById('planner-section');
    if (!section) return;
    observer.disconnect();
    watch(section);
  }).observe(document, { childList: true, subtree: true });
  // The planner's module: every call into it timed.
  let factory;
  Object.defineProperty(window, 'createSavingsPlanner', {
    configurable: true,
    get: () => factory,
    set(made) {
      factory = (...options) => made(...options).then((module) => {
        for (const name of Object.keys(module)) {
          if (!name.startsWith('_savings_planner_') || typeof module[name] !== 'function') continue;
          // The module puts the export itself in its place on its first
          // call: whatever it puts there is timed too.
          let call = module[name];
          const timed = (...values) => {
            const start = performance.now();
            try {
              return call(...values);
            } finally {
              wasm += performance.now() - start;
            }
          };
          Object.defineProperty(module, name, { get: () => timed, set: (made) => { call = made; } });
        }
        return module;
      });
    },
  });
}

// The bare page: an input whose keys change nothing else.
function instrumentBare() {
  const keys = [];
  window.keystrokes = keys;
  addEventListener('keydown', (event) => {
    const record = { key: event.key, down: event.timeStamp, wasm: 0, wasmAll: 0, answered: null, framed: null };
    keys.push(record);
  }, true);
  addEventListener('input', () => {
    const last = keys.at(-1);
    last.answered = performance.now();
    requestAnimationFrame(() => setTimeout(() => { last.framed = performance.now(); }));
  }, true);
}

const served = folders.map((folder) => {
  const copy = mkdtempSync(join(tmpdir(), 'keystrokes-'));
  cpSync(folder, copy, { recursive: true });
  writeFileSync(join(copy, 'bare-input.html'),
                '<!doctype html><html lang="en"><meta charset="utf-8"><title>bare</title>' +
                '<input id="bare" autocomplete="off"></html>\n');
  return copy;
});
const servers = await Promise.all(served.map((folder) => serve(folder)));
const origins = servers.map((server) => `http://127.0.0.1:${server.address().port}/`);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
});

// Chromium's performance trace of `run`: every event's Event Timing (its
// exact time stamp, and duration to the presentation of the frame after
// it), and every frame the page committed: when its commit ended and when it
// was presented, on the page's clock (the trace's clock less the difference
// the Event Timing events show between the two).
async function traced(page, run) {
  const session = await page.context().newCDPSession(page);
  const events = [], stages = [];
  session.on('Tracing.dataCollected', ({ value }) => {
    for (const event of value) {
      if (event.name === 'EventTiming' && event.ph === 'b') events.push({ ...event.args.data, ts: event.ts });
      if (event.id2?.local !== undefined && (event.name === 'PipelineReporter' || event.name === 'Commit')) {
        stages.push(event);
      }
    }
  });
  const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', {
    traceConfig: { includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline.frame'] },
    transferMode: 'ReportEvents',
  });
  await run();
  // The last frame presented before the trace ends: two frames more.
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve)))));
  await session.send('Tracing.end');
  await complete;
  await session.detach();
  const offset = median(events.map((event) => event.ts / 1000 - event.timeStamp));
  const clock = (ts) => ts / 1000 - offset;
  // A frame's reporter (its id reused by later frames) from its begin to
  // its end, its commit's end between them.
  const open = new Map(), frames = [];
  for (const event of stages.sort((a, b) => a.ts - b.ts)) {
    const id = event.id2.local;
    if (event.name === 'PipelineReporter' && event.ph === 'b') open.set(id, { state: event.args.frame_reporter?.state });
    else if (event.name === 'Commit' && event.ph === 'e' && open.has(id)) open.get(id).commit = clock(event.ts);
    else if (event.name === 'PipelineReporter' && event.ph === 'e' && open.has(id)) {
      const frame = open.get(id);
      open.delete(id);
      if (frame.commit !== undefined && /PRESENTED/.test(frame.state ?? '')) {
        frames.push({ commit: frame.commit, shown: clock(event.ts) });
      }
    }
  }
  // And the frame after each event as Event Timing gives it.
  for (const event of events) {
    if (event.commitFinishTime > 0) frames.push({ commit: event.commitFinishTime, shown: event.timeStamp + event.duration });
  }
  frames.sort((a, b) => a.commit - b.commit);
  return { events, frames };
}

// Each key typed once the key before it has its whole reply on the screen, at a
// moment drawn at random within a frame (16.7 ms) after that, as a user's
// keys come at any point of the browser's frame clock: pressed at once,
// every key would wait nearly a whole frame for the next.
async function typeKeys(page, keys) {
  for (const key of keys) {
    const count = await page.evaluate(() => window.keystrokes.length);
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 16.7));
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.keystrokes.length === n + 1 && window.keystrokes[n].framed !== null,
                               count);
  }
}

// One keystroke's times: to the presentation of the first frame whose
// commit ended after the answer was on the page, and Event Timing's
// duration (the longest of the events from its keydown to the next key's).
function timesOf(records, { events, frames }) {
  return records.map((record, index) => {
    const frame = frames.find((f) => f.commit >= record.answered);
    if (!frame) throw new Error(`no frame in the trace after the answer to key ${index} (${record.key})`);
    const next = records[index + 1]?.down ?? Infinity;
    const own = events.filter((event) => event.timeStamp >= record.down - 0.2 && event.timeStamp < next - 0.2);
    const eventEnd = Math.max(...own.map((event) => event.timeStamp + event.duration));
    return { total: frame.shown - record.down, event: eventEnd - record.down, wasm: record.wasm,
             wasmAll: record.wasmAll, late: frame.shown > eventEnd + 1 };
  });
}

async function planner(origin) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, locale: 'en-US' });
  const page = await context.newPage();
  await page.addInitScript(instrument);
  await page.goto(origin);
  await page.waitForFunction(() => (document.getElementById('plan-result')?.dataset.status ?? 'loading') !== 'loading');
  const start = await page.evaluate(() => window.keystrokes.length);
  const events = await traced(page, async () => {
    for (const [target, text] of EDITS) {
      if (target.startsWith('solve:')) {
        await page.focus(`[data-solve="${target.slice(6)}"]`);
      } else {
        await page.focus(`[data-field="${target}"]`);
        await page.evaluate(([name, select]) => {
          const input = document.querySelector(`[data-field="${name}"]`);
          if (select) input.select();
          else input.setSelectionRange(input.value.length, input.value.length);
        }, [target, !text.startsWith('{')]);
      }
      await typeKeys(page, keysOf(text));
    }
  });
  const records = (await page.evaluate(() => window.keystrokes)).slice(start);
  const state = await page.evaluate(() => document.getElementById('planner-section').dataset.state);
  await context.close();
  if (state !== 'answer') throw new Error(`the planner's last plan ended in ${state}, not an answer`);
  return timesOf(records, events);
}

async function bare(origin) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(instrumentBare);
  await page.goto(origin + 'bare-input.html');
  await page.focus('#bare');
  const keys = EDITS.flatMap(([, text]) => keysOf(text)).filter((key) => !key.startsWith('Arrow'));
  const events = await traced(page, () => typeKeys(page, keys));
  const records = (await page.evaluate(() => window.keystrokes)).filter((r) => r.answered !== null);
  await context.close();
  return timesOf(records, events);
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
}
function median(values) { return percentile(values, 0.5); }
const rounds = roundsArgument;
const results = folders.map(() => []);
const bares = [];
const loads = [];
for (let round = 0; round < rounds; ++round) {
  loads.push(loadavg()[0]);
  for (const [index, origin] of origins.entries()) results[index].push(...await planner(origin));
  bares.push(...await bare(origins[0]));
}
await browser.close();
for (const server of servers) server.close();
for (const folder of served) rmSync(folder, { recursive: true, force: true });

const line = (what, times) => {
  const figures = (values, digits = 1) =>
    `median ${percentile(values, 0.5).toFixed(digits)} ms, p95 ${percentile(values, 0.95).toFixed(digits)} ms`;
  const totals = times.map((t) => t.total);
  const within = totals.filter((t) => t <= 16).length;
  console.log(`${what}: ${times.length} keys\n` +
              `  to the answer's frame: ${figures(totals)}, max ${Math.max(...totals).toFixed(1)} ms, ` +
              `within 16 ms ${(100 * within / times.length).toFixed(1)} %\n` +
              `  Event Timing (the key's longest event): ${figures(times.map((t) => t.event))}; answer a frame ` +
              `or more after the key's events' paint: ${times.filter((t) => t.late).length} keys\n` +
              `  in the planner's wasm calls before the answer: ${figures(times.map((t) => t.wasm), 2)}; ` +
              `all of the key's: ${figures(times.map((t) => t.wasmAll), 2)}`);
};
console.log(`rounds: ${rounds}, ${EDITS.length} edits a round, load average (1 min) at each round's start: ` +
            loads.map((l) => l.toFixed(2)).join(', '));
folders.forEach((folder, index) => line(folder, results[index]));
line('bare input (the frame clock alone)', bares);
