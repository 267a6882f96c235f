// The browser build in Debian's Chromium, as a user meets it: the page is
// loaded from a local server, keys are typed one by one, and the canvas is
// compared pixel for pixel with the native rasteriser's picture of the same
// state. The page around the picture is tested in page_e2e.mjs, run from here.
// Usage: node e2e.mjs WEB_FOLDER REFERENCE_TOOL OUT_FOLDER SAVINGS
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, url, openPage, idle, perform, expectNativePicture } from './browser_session.mjs';

// A complete calculation, annual final amount: principal, rate and years,
// each entry ended with Enter, then a key that brings up the command bar's
// guide. The picture is compared at each checkpoint: an entry being typed
// (block cursor), the same in insert mode (lower-half cursor), the result.
const CALCULATION = [
  ['type:1', 'type:1', 'type:100000'],
  ['press:Insert'],
  ['press:Insert', 'press:Enter', 'type:5', 'press:Enter', 'type:10', 'press:Enter', 'type:x'],
];

test('a calculation typed key by key shows the native pictures, pixel for pixel', async () => {
  const { page, errors } = await openPage();
  // The server's policy is in force, and the page keeps to it.
  const policy = await page.evaluate(async () =>
    (await fetch(location.href)).headers.get('Content-Security-Policy'));
  assert.match(policy, /default-src 'none'/);
  const typed = [];
  for (const [index, steps] of CALCULATION.entries()) {
    await perform(page, steps);
    typed.push(...steps);
    await expectNativePicture(page, typed, `calculation-${index}`);
  }
  assert.equal(await page.evaluate(() => window.Module.page.bells), 0);
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  await page.close();
});

test('an error end and a break show their console output in the picture', async () => {
  const { page } = await openPage();
  // 11^30 times 1E+30 is beyond the largest Single: error 6, its report and
  // the closing prompt over the screen.
  const overflow = ['type:1', 'type:1', 'type:1E30', 'press:Enter', 'type:1000',
                    'press:Enter', 'type:30', 'press:Enter'];
  await perform(page, overflow);
  await expectNativePicture(page, overflow, 'error-end');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.keyboard.type('x');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');

  // A new run; CTRL+C in an entry is the break, "*Break*" after the text.
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  const interrupted = ['type:1', 'type:1', 'type:12', 'press:Control+c'];
  await perform(page, interrupted);
  await expectNativePicture(page, interrupted, 'break');
  await page.close();
});

test('F5 and Backspace reach the program and leave the page where it is; the bell sounds', async () => {
  const page = await browser.newPage();
  // Counts the tones the page starts through Web Audio.
  await page.addInitScript(() => {
    window.tones = 0;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
      window.tones += 1;
      return start.apply(this, args);
    };
  });
  // A page before ours, so that going back would have somewhere to go.
  await page.goto(url + '?before');
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await idle(page);
  await page.evaluate(() => {
    window.stillHere = true;
    window.prevented = {};
    window.addEventListener('keydown', (e) => { window.prevented[e.key] = e.defaultPrevented; });
  });

  // F5 in the main menu is refused with the bell, and nothing reloads.
  await page.keyboard.press('F5');
  await idle(page);
  assert.equal(await page.evaluate(() => window.Module.page.bells), 1);
  assert.equal(await page.evaluate(() => window.tones), 1);

  // CTRL+T stays the browser's: not suppressed, not passed on.
  await page.keyboard.press('Control+t');
  await idle(page);
  assert.equal(await page.evaluate(() => window.Module.page.bells), 1);

  // Backspace in the main menu ends the program, and the page stays.
  await page.keyboard.press('Backspace');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');

  assert.deepEqual(await page.evaluate(() => window.prevented),
                   { F5: true, Control: false, t: false, Backspace: true });
  assert.equal(await page.evaluate(() => window.stillHere), true);
  assert.equal(page.url(), url);

  // The end notice offers a new run; Enter starts it with the main menu.
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await page.close();
});

test('waiting for a key spends no CPU', async () => {
  const { page } = await openPage();
  // The planner beside the screen loads once, after the program's first
  // frame: measured once it has answered.
  await page.waitForFunction(() => document.getElementById('planner-section')?.dataset.state !== undefined);
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const scriptTime = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'ScriptDuration').value;
  };
  const before = await scriptTime();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const spent = (await scriptTime()) - before;
  // Measured here: 0 ms while the program waits; an empty 60 Hz timer alone
  // costs 1.5 ms, and a program that polled for keys far more.
  assert.ok(spent < 0.0005, `the waiting page ran script for ${(spent * 1000).toFixed(2)} ms in one second`);
  await page.close();
});

test('committed text becomes Shift-JIS keys; a character without one rings the bell', async () => {
  const { page } = await openPage();
  const bells = () => page.evaluate(() => window.Module.page.bells);
  // A full-width character reaches the main menu as two keys, each refused.
  await page.keyboard.insertText('円');
  await idle(page);
  assert.equal(await bells(), 2);
  // No Shift-JIS form: the bell once, no key.
  await page.keyboard.insertText('😀');
  await idle(page);
  assert.equal(await bells(), 3);
  // Half-width katakana is one byte, refused once; the field is left empty.
  await page.keyboard.insertText('ｱ');
  await idle(page);
  assert.equal(await bells(), 4);
  assert.equal(await page.evaluate(() => document.getElementById('keys').value), '');
  await page.close();
});

// How many times the page has fetched the rest of the font.
const glyphFetches = (page) =>
  page.evaluate(() => performance.getEntriesByType('resource').filter((e) => e.name.endsWith('/glyphs.bin')).length);

test('the screens draw from the embedded glyphs; a character beyond them loads the rest of the font once', async () => {
  const { page, errors } = await openPage();
  // Every screen of a calculation, an error end and a break, with no fetch.
  const overflow = ['type:1', 'type:1', 'type:1E30', 'press:Enter', 'type:1000',
                    'press:Enter', 'type:30', 'press:Enter'];
  await perform(page, overflow);
  await page.keyboard.type('x');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await perform(page, ['type:3', 'type:2', 'type:100', 'press:Enter', 'type:200', 'press:Enter',
                       'type:5', 'press:Enter']);
  // A key brings up the command bar's guide; 0 there, the main menu.
  await perform(page, ['type:x']);
  await perform(page, ['type:0']);
  assert.match(await page.evaluate(() => document.getElementById('screen-text').textContent),
               /処理番号を選択して下さい/);
  assert.equal(await glyphFetches(page), 0);
  // Kanji that no screen shows, committed into an entry: the frame that
  // shows them waits for the rest of the font, then draws them as the
  // native rasteriser does.
  await perform(page, ['type:1', 'type:1']);
  await page.keyboard.insertText('漢字');
  await idle(page);
  await expectNativePicture(page, ['type:1', 'type:1', 'type:漢字'], 'rest-of-font');
  assert.equal(await glyphFetches(page), 1);
  await page.keyboard.insertText('海山');
  await idle(page);
  await expectNativePicture(page, ['type:1', 'type:1', 'type:漢字海山'], 'rest-of-font-again');
  assert.equal(await glyphFetches(page), 1);
  assert.deepEqual(errors, []);
  await page.close();
});

// The page around the picture, after the tests above; then the planner.
await import('./page_e2e.mjs');
await import('./first_frame_e2e.mjs');
await import('./planner_e2e.mjs');
