// The savings planner beside the screen, in the browser test: every answer,
// table, CSV and chart held against the real `savings plan` run for the same
// inputs; the shared address and the copied command taken back; print,
// offline, axe-core, the keyboard alone and a phone's taps. Loaded by
// e2e.mjs, whose session it shares.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { browser, url, savingsTool, visitThenGoOffline, watchPage } from './browser_session.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The command line's answer, in the C locale's words (English).
function savings(args, env = {}) {
  const run = spawnSync(savingsTool, ['plan', ...args], {
    encoding: 'utf8', env: { ...process.env, LC_ALL: '', LANGUAGE: '', LANG: 'C.UTF-8', ...env },
  });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// The text of result.value (or of result.all) exactly as --json writes it.
function jsonValue(args) {
  const { out, status } = savings([...args, '--json']);
  assert.equal(status, 0, out);
  const value = out.match(/"result": \{\s*"value": ([^,}\s]+)/)[1];
  const all = out.match(/"all": \[([^\]]*)\]/);
  return { value, all: all ? all[1].split(',').map((text) => text.trim()) : undefined };
}

// The page's number against the command line's: the same text, the solver's
// arithmetic being the same bits in both builds, and the writer the same.
function assertSameNumber(shown, expected, what) {
  assert.equal(shown, expected, what);
}

// Two CSV tables, cell for cell.
function assertSameCsv(shown, expected) {
  assert.equal(shown, expected);
}

// The form's fields and the command line's options for one plan.
const FIELD_OPTIONS = { principal: '--principal', deposit: '--deposit', rate: '--rate', years: '--years',
                        final: '--final', per_year: '--per-year', tax: '--tax' };
function optionsOf(plan) {
  const args = [plan.solve];
  for (const [name, option] of Object.entries(FIELD_OPTIONS)) {
    if (plan[name] !== undefined) args.push(option, plan[name]);
  }
  if (plan.begin) args.push('--begin');
  return args;
}

async function openPlanner(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, locale: 'en-US', ...options });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  const page = await context.newPage();
  const errors = await watchPage(page);
  await page.goto(options.address ?? url);
  // The planner has answered: no status yet is a planner whose script, which
  // comes after the program's first frame, has not run.
  await page.waitForFunction(() => (document.getElementById('plan-result')?.dataset.status ?? 'loading') !== 'loading');
  return { context, page, errors };
}

// Fills the form as a user types: the solve chosen, every field typed anew.
async function fill(page, plan) {
  await page.check(`[data-solve="${plan.solve}"]`);
  for (const name of Object.keys(FIELD_OPTIONS)) {
    const input = page.locator(`[data-field="${name}"]`);
    if (name === plan.solve) continue;
    await input.fill('');
    if (plan[name] !== undefined) await input.pressSequentially(plan[name]);
  }
  await page.setChecked('[data-field="begin"]', Boolean(plan.begin));
  return settled(page);
}

// The result once the module has answered the form as it stands, and the
// table and chart of that answer are drawn.
async function settled(page) {
  await page.waitForFunction(() => {
    const section = document.getElementById('planner-section');
    return section.dataset.state !== undefined && section.dataset.computing === undefined &&
           section.dataset.drawing === undefined;
  });
  return page.evaluate(() => {
    const result = document.getElementById('plan-result');
    return { status: result.dataset.status, value: result.dataset.value, all: result.dataset.all,
             lines: [...result.querySelectorAll('.plan-line')].map((line) => line.textContent) };
  });
}

// The command the page copies, run by a real shell with --json, the
// build's savings first on PATH.
async function runCopiedCommand(page) {
  await page.click('[data-action="copy-command"]');
  await page.waitForFunction(() => document.getElementById('plan-notice').textContent.includes('ommand'));
  const command = await page.evaluate(() => navigator.clipboard.readText());
  const run = spawnSync('sh', ['-c', `${command} --json`], {
    encoding: 'utf8', env: { ...process.env, PATH: `${dirname(savingsTool)}:${process.env.PATH}` },
  });
  return { command, run };
}

// Every field of the form as it stands: texts and the check box.
function formFields(page) {
  return page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll('[data-field]')].map((input) =>
      [input.dataset.field, input.type === 'checkbox' ? input.checked : input.value])));
}

const PLANS = [
  // Monthly deposits with the Japanese tax, deposits at the start.
  { solve: 'final', principal: '1,000,000', deposit: '30000', rate: '1.5', years: '20', per_year: '12',
    tax: '20.315', begin: true },
  { solve: 'principal', deposit: '0', rate: '0.25', years: '10.5', final: '2000000円' },
  { solve: 'deposit', principal: '500000', rate: '3', years: '30', final: '30,000,000', per_year: '2' },
  { solve: 'years', principal: '1000000', deposit: '50000', rate: '4%', final: '10000000', per_year: '12' },
  // 360 monthly deposits of 1,000 reaching 1,000,000.
  { solve: 'rate', deposit: '1000', years: '30', final: '1000000', per_year: '12' },
];

test('the planner answers a handful of plans with --json\'s value and the command line\'s words', async () => {
  const { context, page, errors } = await openPlanner();
  for (const plan of PLANS) {
    const shown = await fill(page, plan);
    const expected = jsonValue(optionsOf(plan));
    assert.equal(shown.status, 'answer', JSON.stringify({ plan, shown }));
    assertSameNumber(shown.value, expected.value, JSON.stringify(plan));
    assert.deepEqual(shown.lines, savings(optionsOf(plan)).out.trimEnd().split('\n'), JSON.stringify(plan));
  }
  assert.deepEqual(errors, []);
  // Nothing the planner adds breaks the page's content policy.
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  await context.close();
});

// Plans worked by hand, yearly, 10 % a year: 1000·1.1³ = 1331; 1331/1.1³
// = 1000; 3310 = d·(1.1² + 1.1 + 1) = 3.31·d; 1000·1.1ⁿ = 1331 at n = 3;
// 1000·(1 + r)² = 1210 at r = 10 %; (1000 + 1000)·1.1 = 2200, then
// (2200 + 1000)·1.1 = 3520. Each value exactly as --json writes a whole
// double, but for deposits at the start, whose 3520 the WebAssembly build's
// long double misses in the double's last bit: that one to the 13
// significant digits the solver promises. The year table's cells by hand
// too.
const HAND_WORKED = [
  { plan: { solve: 'final', principal: '1000', rate: '10', years: '3' }, value: '1331.0',
    rows: [['1', '1,000', '100', '1,100'], ['2', '0', '110', '1,210'], ['3', '0', '121', '1,331']] },
  { plan: { solve: 'principal', rate: '10', years: '3', final: '1331' }, value: '1000.0',
    rows: [['1', '1,000', '100', '1,100'], ['2', '0', '110', '1,210'], ['3', '0', '121', '1,331']] },
  { plan: { solve: 'deposit', principal: '0', rate: '10', years: '3', final: '3310' }, value: '1000.0',
    rows: [['1', '1,000', '0', '1,000'], ['2', '1,000', '100', '2,100'], ['3', '1,000', '210', '3,310']] },
  { plan: { solve: 'years', principal: '1000', rate: '10', final: '1331' }, value: '3.0',
    rows: [['1', '1,000', '100', '1,100'], ['2', '0', '110', '1,210'], ['3', '0', '121', '1,331']] },
  { plan: { solve: 'rate', principal: '1000', years: '2', final: '1210' }, value: '10.0', all: '10.0',
    rows: [['1', '1,000', '100', '1,100'], ['2', '0', '110', '1,210']] },
  { plan: { solve: 'final', principal: '1000', deposit: '1000', rate: '10', years: '2', begin: true },
    about: 3520, rows: [['1', '2,000', '200', '2,200'], ['2', '1,000', '320', '3,520']] },
];

test('plans worked by hand: the value and the year table', async () => {
  const { context, page } = await openPlanner();
  for (const { plan, value, about, all, rows } of HAND_WORKED) {
    const shown = await fill(page, plan);
    assert.equal(shown.status, 'answer', JSON.stringify({ plan, shown }));
    if (about === undefined) assert.equal(shown.value, value, JSON.stringify(plan));
    else assert.ok(Math.abs(Number(shown.value) - about) <= 1e-13 * about, `${JSON.stringify(plan)}: ${shown.value}`);
    assert.equal(shown.all, all, JSON.stringify(plan));
    const cells = await page.evaluate(() => [...document.querySelectorAll('#plan-table tbody tr')].map((row) =>
      [...row.cells].map((cell) => cell.textContent)));
    assert.deepEqual(cells, rows, JSON.stringify(plan));
  }
  await context.close();
});

test('a rate with two roots shows both; a plan without an answer and a refused text say why', async () => {
  const { context, page } = await openPlanner();
  // 100 paid in, 210 taken out at the end of each of two years, 320 owed:
  // 0 % and 10 % both give it.
  const twoRoots = { solve: 'rate', principal: '100', deposit: '-210', years: '2', final: '-320' };
  const shown = await fill(page, twoRoots);
  const expected = jsonValue(optionsOf(twoRoots));
  assert.equal(expected.all.length, 2);
  const shownAll = shown.all.split(' ');
  assert.equal(shownAll.length, 2);
  shownAll.forEach((rate, index) => assertSameNumber(rate, expected.all[index], `rate ${index}`));
  assertSameNumber(shown.value, expected.value, 'the rate nearest zero');
  assert.deepEqual(shown.lines, savings(optionsOf(twoRoots)).out.trimEnd().split('\n'));

  // Nothing paid in each period and no interest: never reached, exit 1.
  const never = { solve: 'years', principal: '1000', rate: '0', final: '2000' };
  const none = await fill(page, never);
  const cli = savings(optionsOf(never));
  assert.equal(cli.status, 1);
  assert.equal(none.status, 'failure');
  assert.equal(none.value, undefined);
  assert.deepEqual(none.lines, cli.out.trimEnd().split('\n'));
  assert.equal(await page.locator('#plan-table tbody tr').count(), 0);

  // 5E-1 is not a plain decimal: the command line's words beside the field.
  const refused = await fill(page, { solve: 'final', principal: '100', rate: '5E-1', years: '3' });
  const line = savings(['final', '--principal', '100', '--rate', '5E-1', '--years', '3']);
  assert.equal(line.status, 2);
  assert.equal(refused.status, 'refused');
  const why = await page.evaluate(() => {
    const input = document.querySelector('[data-field="rate"]');
    return { described: document.getElementById(input.getAttribute('aria-describedby')).textContent,
             invalid: input.getAttribute('aria-invalid') };
  });
  assert.equal(`savings: --rate: ${why.described}\n`, line.err);
  assert.equal(why.invalid, 'true');
  await context.close();
});

test('the planner\'s module is fetched only after the screen\'s first frame; a module that fails stops it with a sentence', async () => {
  // Held until the test lets it go: the screen draws and paints without it.
  // No service worker here: once one controls the page, the page's requests
  // are its to answer (from its cache, or its own fetch), and the test's
  // routes below would never see them.
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, locale: 'en-US',
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  let answerAsked;
  const asked = new Promise((resolve) => { answerAsked = resolve; });
  await page.route(/planner-module\.js$/, async (route) => {
    answerAsked(await page.evaluate(() => ({ frames: Number(document.body.dataset.frames || 0),
                                             shown: document.body.dataset.shown !== undefined })));
    await released;
    await route.continue();
  });
  // Held, it may hold the page's load event too: wait only for the document.
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const when = await asked;
  assert.ok(when.frames >= 1 && when.shown, JSON.stringify(when));
  assert.equal(await page.evaluate(() => document.getElementById('plan-result').dataset.status), 'loading');
  release();
  const answered = await fill(page, PLANS[0]);
  assert.equal(answered.status, 'answer');
  await context.close();

  // Its wasm refused by the server: the planner says it stopped, not a
  // stale answer nor the loading sentence forever.
  const failing = await browser.newContext({ viewport: { width: 1300, height: 900 }, locale: 'en-US',
                                             serviceWorkers: 'block' });
  const other = await failing.newPage();
  await other.route(/planner-module\.wasm$/, (route) => route.fulfill({ status: 500, body: '' }));
  await other.goto(url);
  await other.waitForFunction(() => document.getElementById('plan-result')?.dataset.status === 'stopped');
  const stopped = await settled(other);
  assert.equal(stopped.status, 'stopped');
  assert.deepEqual(stopped.lines, ['The calculator stopped on an error: reload the page']);
  // The screen runs on beside it.
  assert.equal(await other.evaluate(() => document.body.dataset.state), 'running');
  await failing.close();
});

const SHARED = { solve: 'deposit', principal: '100,000', rate: '2.5', years: '15', final: '5000000円',
                 per_year: '12', tax: '20.315', begin: true };

test('the shared address fills a new page; the copied command gives the same value', async () => {
  const { context, page } = await openPlanner();
  const shown = await fill(page, SHARED);
  await page.click('[data-action="share"]');
  await page.waitForFunction(() => document.getElementById('plan-notice').textContent !== '');
  const address = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(address, /#plan=deposit&principal=100,000&rate=2\.5&years=15&/);
  assert.equal(address, await page.evaluate(() => location.href));

  const other = await context.newPage();
  await other.goto(address);
  await other.waitForFunction(() => document.getElementById('plan-result')?.dataset.value !== undefined);
  const filled = await formFields(other);
  assert.deepEqual(filled, { principal: '100,000', deposit: '', rate: '2.5', years: '15', final: '5000000円',
                             per_year: '12', begin: true, tax: '20.315' });
  assert.equal(await other.evaluate(() => document.querySelector('[data-solve]:checked').value), 'deposit');
  assert.equal(await other.evaluate(() => document.getElementById('plan-result').dataset.value), shown.value);

  // The command as a shell reads it.
  const { command, run } = await runCopiedCommand(page);
  assert.match(command, /^savings plan deposit /);
  assert.equal(run.status, 0, run.stderr);
  assertSameNumber(shown.value, run.stdout.match(/"result": \{\s*"value": ([^,}\s]+)/)[1], command);
  await context.close();
});

// Switching what is solved for keeps the value just computed: 1,000 a year
// at 10 % reaches 3,310 in 3 years (3310 = 1000·(1.1² + 1.1 + 1)), so the
// deposit solved first then gives the years back.
test('switching from the deposit to the years keeps the deposit just computed', async () => {
  const { context, page } = await openPlanner();
  const deposit = await fill(page, { solve: 'deposit', principal: '0', rate: '10', years: '3', final: '3310' });
  assert.equal(deposit.value, '1000.0');
  await page.check('[data-solve="years"]');
  const years = await settled(page);
  assert.equal(await page.inputValue('[data-field="deposit"]'), '1000.0');
  assert.equal(years.status, 'answer', JSON.stringify(years));
  assert.equal(years.value, '3.0');
  await context.close();
});

// A key's answer is in the first frame drawn after it: a frame callback
// asked for from the key's input event, after the planner's own handler,
// runs just before that frame is laid out, and finds the answer there
// (1,000 at 10 % for 3 years: 1,331; then 4 keys in one go, 1,000 at 10 %
// for 2 years again: 1,210). The table and chart follow, then the address,
// which holds the plan as typed.
test('a key\'s answer is on the page by the next frame; the table, the chart and the address follow', async () => {
  const { context, page } = await openPlanner();
  await fill(page, { solve: 'final', principal: '1000', rate: '10' });
  // The listener is in place before the key is sent: the evaluation that
  // installs it has returned, and the key's input event cannot overtake it.
  await page.evaluate(() => {
    window.answeredAtNextFrame = new Promise((resolve) => {
      window.addEventListener('input', () => requestAnimationFrame(() => {
        const result = document.getElementById('plan-result');
        resolve({ value: result.dataset.value, status: result.dataset.status });
      }), { once: true });
    });
  });
  await page.focus('[data-field="years"]');
  await page.keyboard.press('3');
  assert.deepEqual(await page.evaluate(() => window.answeredAtNextFrame), { value: '1331.0', status: 'answer' });
  const shown = await settled(page);
  assert.equal(shown.value, '1331.0');
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#plan-table tbody tr')].map((row) =>
    row.cells[3].textContent)), ['1,100', '1,210', '1,331']);
  assert.equal(await page.locator('#plan-chart svg g.bar').count(), 3);
  await page.waitForFunction(() => location.hash === '#plan=final&principal=1000&rate=10&years=3');

  // Keys typed faster than frames: the answer to all of them, none lost.
  await page.keyboard.press('Backspace');
  await page.keyboard.type('12');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('2');
  assert.equal((await settled(page)).value, '1210.0');
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#plan-table tbody tr')].map((row) =>
    row.cells[3].textContent)), ['1,100', '1,210']);
  assert.equal(await page.locator('#plan-chart svg g.bar').count(), 2);
  await page.waitForFunction(() => location.hash === '#plan=final&principal=1000&rate=10&years=2');
  await context.close();
});

// A field's text is the address's as it was typed, whatever it holds: the
// address's own characters & = # % and blanks too; the texts refused or not.
test('the shared address keeps a field\'s &, =, # and % as typed, reopened in a new page', async () => {
  const { context, page } = await openPlanner();
  const typed = { solve: 'final', principal: '1&deposit=5', deposit: 'a=b', rate: '2#3', years: '10%20', tax: ' 5 % ' };
  await fill(page, typed);
  await page.click('[data-action="share"]');
  await page.waitForFunction(() => document.getElementById('plan-notice').textContent !== '');
  const address = await page.evaluate(() => navigator.clipboard.readText());
  const other = await context.newPage();
  await other.goto(address);
  await other.waitForFunction(() => document.getElementById('planner-section')?.dataset.state !== undefined);
  const filled = await formFields(other);
  assert.deepEqual(filled, { principal: '1&deposit=5', deposit: 'a=b', rate: '2#3', years: '10%20',
                             final: '', per_year: '1', begin: false, tax: '5 %' });
  await context.close();
});

// Texts with blanks and characters a shell reads ("5 %", "円", full width)
// in the copied command, run by a real shell: the same plan. 10,000 at
// 5 % less 20 % tax (4 % a year) for 2 years: 10,000·1.04² = 10,816.
test('the copied command quotes blanks and non-ASCII texts for a real shell', async () => {
  const { context, page } = await openPlanner();
  const shown = await fill(page, { solve: 'final', principal: '１０，０００ 円', rate: '5 %', years: '2', tax: '20 %' });
  assert.equal(shown.value, '10816.0');
  const { command, run } = await runCopiedCommand(page);
  assert.equal(run.status, 0, `${command}: ${run.stderr}`);
  assert.equal(JSON.parse(run.stdout).result.value, 10816);
  await context.close();
});

// The table and the chart show 1,000 years, a row and a bar each; past it,
// neither, and a line says so.
test('plans at the year limit of the table and chart, and past it', async () => {
  const { context, page } = await openPlanner();
  await fill(page, { solve: 'final', principal: '1', rate: '0', years: '1000' });
  assert.equal(await page.locator('#plan-table tbody tr').count(), 1000);
  assert.equal(await page.locator('#plan-chart g.bar').count(), 1000);
  assert.equal(await page.textContent('#plan-table tbody tr:last-child th'), '1000');
  const past = await fill(page, { solve: 'final', principal: '1', rate: '0', years: '1000.5' });
  assert.equal(past.status, 'answer');
  assert.equal(past.value, '1.0');
  assert.equal(past.lines.at(-1), 'The table and chart show up to 1000 years');
  assert.equal(await page.locator('#plan-table tbody tr').count(), 0);
  assert.equal(await page.locator('#plan-chart svg').count(), 0);
  await context.close();
});

test('the chart is --svg\'s picture, the table --table\'s cells, the CSV --csv\'s', async () => {
  const { context, page } = await openPlanner({ acceptDownloads: true });
  const plan = { solve: 'final', principal: '200000', deposit: '10000', rate: '3', years: '12.5', per_year: '4' };
  await fill(page, plan);
  const work = mkdtempSync(join(tmpdir(), 'planner-'));
  try {
    const svgFile = join(work, 'chart.svg');
    assert.equal(savings([...optionsOf(plan), '--svg', svgFile]).status, 0);
    const svg = readFileSync(svgFile, 'utf8');
    const chart = await page.evaluate((expected) => {
      const shown = document.querySelector('#plan-chart > svg');
      const parsed = new DOMParser().parseFromString(expected, 'image/svg+xml').documentElement;
      const text = (node) => new XMLSerializer().serializeToString(node);
      return { bars: shown.querySelectorAll('g.bar').length, same: text(shown) === text(parsed),
               title: shown.querySelector('title').textContent, width: shown.getBoundingClientRect().width };
    }, svg);
    // Twelve whole years and a half: 13 bars.
    assert.deepEqual(chart, { bars: 13, same: true, title: 'Balance at the end of each year', width: chart.width });
    assert.ok(chart.width >= 360, String(chart.width));

    const cells = await page.evaluate(() => [...document.querySelectorAll('#plan-table tr')].map((row) =>
      [...row.cells].map((cell) => `${cell.tagName}:${cell.textContent}`)));
    const lines = savings([...optionsOf(plan), '--table']).out.trimEnd().split('\n');
    assert.equal(cells.length, lines.length);
    lines.forEach((line, index) => {
      const words = line.trim().split(/ {2,}/);
      const tags = index === 0 ? words.map(() => 'TH') : words.map((_, column) => (column === 0 ? 'TH' : 'TD'));
      assert.deepEqual(cells[index], words.map((word, column) => `${tags[column]}:${word}`));
    });

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-action="download-csv"]')]);
    const csv = readFileSync(await download.path(), 'utf8');
    assertSameCsv(csv, savings([...optionsOf(plan), '--csv']).out);
    assert.equal(download.suggestedFilename(), 'savings-plan-final.csv');
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  await context.close();
});

test('in Japanese the labels change and the numbers stay; the words are the command line\'s', async () => {
  const { context, page } = await openPlanner({ locale: 'ja-JP' });
  const plan = { solve: 'final', principal: '1000', rate: '10', years: '3' };
  const japanese = await fill(page, plan);
  assert.equal(await page.evaluate(() => document.getElementById('planner-section').lang), 'ja');
  assert.equal(await page.textContent('label[for="plan-rate"]'), '年利率 (%)');
  const work = mkdtempSync(join(tmpdir(), 'planner-'));
  const svgFile = join(work, 'chart.svg');
  const cli = savings([...optionsOf(plan), '--svg', svgFile], { LANG: 'ja_JP.UTF-8' });
  assert.deepEqual(japanese.lines, cli.out.trimEnd().split('\n'));
  // The chart's words are the catalogue's too.
  const svg = readFileSync(svgFile, 'utf8');
  rmSync(work, { recursive: true, force: true });
  assert.match(svg, /<title id="plan-chart-title">毎年末の残高<\/title>/);
  assert.ok(await page.evaluate((expected) => {
    const text = (node) => new XMLSerializer().serializeToString(node);
    return text(document.querySelector('#plan-chart > svg')) ===
      text(new DOMParser().parseFromString(expected, 'image/svg+xml').documentElement);
  }, svg));
  await page.click('[data-language="en"]');
  const english = await settled(page);
  assert.equal(await page.textContent('label[for="plan-rate"]'), 'Rate (% a year)');
  assert.equal(english.value, japanese.value);
  assert.deepEqual(english.lines, savings(optionsOf(plan)).out.trimEnd().split('\n'));
  await context.close();
});

// The deposit is named by the periods chosen, on the form as in the answer
// and on the command line: 毎月, 毎年, 半年ごと, 年N回.
test('the deposit is named by its period on the form, in the answer and in Japanese', async () => {
  const { context, page } = await openPlanner();
  const label = () => page.textContent('label[for="plan-deposit"]');
  const monthly = { solve: 'deposit', rate: '0', years: '1', final: '12000', per_year: '12' };
  const shown = await fill(page, monthly);
  assert.equal(shown.lines[0], 'Deposit each month: 1,000 yen');
  assert.deepEqual(shown.lines, savings(optionsOf(monthly)).out.trimEnd().split('\n'));
  assert.equal(await label(), 'Deposit each month (yen, negative to withdraw)');
  assert.equal(await page.textContent('[data-solve="deposit"] + span'), 'Deposit each month');
  await page.fill('[data-field="per_year"]', '52');
  await settled(page);
  assert.equal(await label(), 'Deposit 52 times a year (yen, negative to withdraw)');
  await page.click('input[name="period"][value="2"]');
  await settled(page);
  assert.equal(await label(), 'Deposit each half-year (yen, negative to withdraw)');
  await page.click('[data-language="ja"]');
  await settled(page);
  assert.equal(await label(), '半年ごとの積立額 (円、引き出しはマイナス)');
  await page.click('input[name="period"][value="1"]');
  await settled(page);
  assert.equal(await label(), '毎年の積立額 (円、引き出しはマイナス)');
  await context.close();
});

test('printed: the values, the answer, the chart and the table on one page, no buttons, no screen', async () => {
  const { context, page } = await openPlanner();
  await fill(page, { solve: 'final', principal: '1000000', deposit: '20000', rate: '2', years: '10', per_year: '12' });
  await page.emulateMedia({ media: 'print' });
  const shown = await page.evaluate(() => Object.fromEntries(
    ['main', '#plan-actions', '#planner-language', '#plan-result', '#plan-chart', '#plan-table', '#plan-amounts']
      .map((selector) => [selector, getComputedStyle(document.querySelector(selector)).display !== 'none'])));
  assert.deepEqual(shown, { main: false, '#plan-actions': false, '#planner-language': false, '#plan-result': true,
                            '#plan-chart': true, '#plan-table': true, '#plan-amounts': true });
  const pdf = (await page.pdf({ format: 'A4' })).toString('latin1');
  assert.equal(pdf.match(/\/Type\s*\/Page\b/g).length, 1);
  await context.close();
});

test('axe-core finds no violation at all on the planner at a result; the keyboard reaches every field', async () => {
  const { context, page } = await openPlanner();
  await fill(page, PLANS[0]);
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () =>
    (await window.axe.run({ include: [['#planner-section']] })).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  assert.deepEqual(violations, []);

  // From the language switch onwards by Tab alone: every field on the way,
  // each with the focus ring, and a field typed into changes the answer.
  await page.focus('[data-language="ja"]');
  const reached = [];
  for (let i = 0; i < 30; ++i) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return { field: element.dataset.field ?? element.dataset.action ?? element.name ?? element.id,
               ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    });
    assert.ok(focused.ring, JSON.stringify(focused));
    reached.push(focused.field);
    if (focused.field === 'download-csv') break;
  }
  for (const name of ['solve', 'principal', 'deposit', 'rate', 'years', 'per_year', 'begin', 'tax', 'share',
                      'copy-command', 'download-csv']) {
    assert.ok(reached.includes(name), `${name} not reached: ${reached.join(' ')}`);
  }
  const before = await settled(page);
  await page.focus('[data-field="rate"]');
  // Back in the window, the field keeps the keys; the screen does not take them.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  assert.equal(await page.evaluate(() => document.activeElement.dataset.field), 'rate');
  await page.keyboard.press('End');
  await page.keyboard.type('5');
  const after = await settled(page);
  assert.notEqual(after.value, before.value);
  await context.close();
});

test('no caption without a table; the notice follows the language; the sheet prints what was solved for', async () => {
  const { context, page } = await openPlanner();
  // Nothing typed yet: no table, and no caption of an empty one.
  assert.ok(await page.isHidden('#plan-table-box'));
  await fill(page, { solve: 'final', deposit: '100', rate: '10', years: '3' });
  assert.ok(await page.isVisible('#plan-table-box'));
  const caption = await page.evaluate(() => {
    const element = document.getElementById('plan-table-caption');
    return { height: element.getBoundingClientRect().height, line: parseFloat(getComputedStyle(element).lineHeight) };
  });
  assert.ok(caption.height < 2 * caption.line, JSON.stringify(caption));

  await page.click('[data-action="copy-command"]');
  await page.waitForFunction(() => document.getElementById('plan-notice').textContent === 'Command copied');
  await page.click('[data-language="ja"]');
  assert.equal(await page.textContent('#plan-notice'), 'コマンドをコピーしました');
  await page.click('[data-language="en"]');
  assert.equal(await page.textContent('#plan-notice'), 'Command copied');

  // On paper: "Final amount" as what was solved for, the empty principal
  // left out, the fields given shown.
  await page.emulateMedia({ media: 'print' });
  const sheet = await page.evaluate(() => {
    const shown = (element) => element.offsetParent !== null;
    return { solved: [...document.querySelectorAll('#plan-solve label')].filter(shown).map((label) => label.textContent.trim()),
             rows: [...document.querySelectorAll('#plan-amounts .plan-field')].filter(shown).map((row) => row.dataset.row) };
  });
  assert.deepEqual(sheet, { solved: ['Final amount'], rows: ['deposit', 'rate', 'years'] });
  await context.close();
});

test('on a phone the year table is part of the page, not a box that scrolls inside it', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
                                             locale: 'en-US' });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => (document.getElementById('plan-result')?.dataset.status ?? 'loading') !== 'loading');
  await fill(page, { solve: 'final', principal: '1000', rate: '1', years: '60' });
  const box = await page.evaluate(() => {
    const element = document.getElementById('plan-table-box');
    return { rows: element.querySelectorAll('tbody tr').length, inner: element.scrollHeight - element.clientHeight };
  });
  assert.deepEqual(box, { rows: 60, inner: 0 });
  await context.close();
});

test('after one visit the planner works offline, opened from a shared address', async () => {
  const { context, page, ownUrl } = await visitThenGoOffline(
    { locale: 'en-US' }, () => (document.getElementById('plan-result')?.dataset.status ?? 'loading') !== 'loading');
  await page.goto(ownUrl + '#plan=final&principal=1000&rate=10&years=3');
  await page.reload();
  await page.waitForFunction(() => document.getElementById('plan-result')?.dataset.value !== undefined);
  assertSameNumber(await page.evaluate(() => document.getElementById('plan-result').dataset.value),
                   jsonValue(['final', '--principal', '1000', '--rate', '10', '--years', '3']).value, 'offline');
  assert.equal(await page.locator('#plan-chart g.bar').count(), 3);
  await context.close();
});

test('on a phone the planner is tapped and typed, fits the width, and its targets are large', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US',
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => (document.getElementById('plan-result')?.dataset.status ?? 'loading') !== 'loading');
  // No mouse: every press a tap, every text as the phone's keyboard commits it.
  await page.evaluate(() => {
    window.mouseClicks = 0;
    document.addEventListener('mousedown', (event) => {
      if (!event.sourceCapabilities?.firesTouchEvents) window.mouseClicks += 1;
    }, true);
  });
  await page.tap('[data-solve="years"]');
  for (const [name, text] of [['principal', '1000000'], ['deposit', '30000'], ['rate', '1'], ['final', '5000000']]) {
    await page.tap(`[data-field="${name}"]`);
    await page.keyboard.insertText(text);
  }
  await page.tap('input[name="period"][value="12"]');
  await page.tap('#plan-tax-japan');
  const shown = await settled(page);
  const plan = { solve: 'years', principal: '1000000', deposit: '30000', rate: '1', final: '5000000',
                 per_year: '12', tax: '20.315' };
  assertSameNumber(shown.value, jsonValue(optionsOf(plan)).value, 'phone');
  assert.equal(await page.evaluate(() => window.mouseClicks), 0);
  const layout = await page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect();
    const targets = [...document.querySelectorAll('#planner-section input:not([type="radio"]):not([type="checkbox"]), #planner-section button, #planner-section label:has(input[type="radio"]), #planner-section label.plan-check')]
      .filter((element) => element.offsetParent !== null)
      .map((element) => ({ name: element.dataset.field ?? element.textContent.trim(), height: box(element).height }));
    return { scrollWidth: document.documentElement.scrollWidth, chart: box(document.querySelector('#plan-chart svg')).width,
             small: targets.filter((target) => target.height < 44) };
  });
  assert.equal(layout.scrollWidth, 390);
  assert.ok(layout.chart >= 340 && layout.chart <= 390, String(layout.chart));
  assert.deepEqual(layout.small, []);
  await context.close();
});
