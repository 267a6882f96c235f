// The page before the program runs: it comes with the main menu drawn in it
// (the picture the build made with the program's own rasteriser, and the
// menu's text in the mirror), which must be the program's first frame pixel
// for pixel; and what is typed or tapped on it before the program starts
// reaches the program, in order, whether page.js holds it (while the page
// is still arriving, or before the screen's script has come) or screen.js.
// The program is held back by holding its script, savings.js, the screen's
// by holding screen.js, and the rest of the page by a server in front of
// the page's that sends it only when told, until the test lets them go.
// Loaded by e2e.mjs, whose session it shares.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { browser, url, idle, compareWithCanvas, expectNativePicture, referenceTool, outFolder,
         watchPage } from './browser_session.mjs';

// Holds each request for `path` until the returned release() is called;
// `requested` resolves at the first request.
async function hold(page, path) {
  let release, asked;
  const released = new Promise((resolve) => { release = resolve; });
  const requested = new Promise((resolve) => { asked = resolve; });
  await page.route(`**/${path}`, async (route) => {
    asked();
    await released;
    await route.continue();
  });
  return { release, requested };
}

// A server in front of the page's that sends index.html as far as
// `marker` and the rest only once `release()` is called, and every other
// file as it comes; `close()` ends it.
async function holdPageTail(marker) {
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  const front = createServer(async (request, response) => {
    const answer = await fetch(new URL(request.url, url), { headers: { 'accept-encoding': 'identity' } });
    const headers = Object.fromEntries(answer.headers);
    delete headers['content-length'];
    response.writeHead(answer.status, headers);
    const body = Buffer.from(await answer.arrayBuffer());
    if (new URL(request.url, url).pathname !== '/') {
      response.end(body);
      return;
    }
    const at = body.indexOf(marker);
    assert.ok(at > 0, `the page holds no ${marker}`);
    response.write(body.subarray(0, at));
    await released;
    response.end(body.subarray(at));
  });
  await new Promise((resolve) => front.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${front.address().port}/`,
    release,
    close: () => new Promise((resolve) => {
      front.close(resolve);
      front.closeAllConnections();
    }),
  };
}

// A page whose program waits until `release()`, and with `holdScreen` its
// screen's script until `releaseScreen()`; 1000x700 shows the picture at
// one CSS pixel a pixel.
async function openHeldPage({ holdScreen = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 },
                                             deviceScaleFactor: 1, serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = await watchPage(page);
  const program = await hold(page, 'savings.js');
  const screen = holdScreen ? await hold(page, 'screen.js') : { release() {} };
  await page.goto(url);
  // page.js, or the screen's script, has run and holds the keys.
  if (holdScreen) await page.waitForFunction(() => window.SavingsPage !== undefined);
  else await page.waitForFunction(() => window.Module?.page !== undefined);
  return { context, page, errors, release: program.release, requested: program.requested,
           releaseScreen: screen.release };
}

// The native program's first frame: its text rows.
function firstFrameText() {
  mkdirSync(outFolder, { recursive: true });
  const path = join(outFolder, 'first-frame-reference.png');
  execFileSync(referenceTool, [path]);
  return readFileSync(join(outFolder, 'first-frame-reference.txt'), 'utf8').split('\n');
}

const mirrorRows = (page) =>
  page.evaluate(() => [...document.querySelectorAll('#screen-text > *')].map((row) => row.textContent));

test('the page comes with the program\'s first frame, pixel for pixel, and its text, language and title', async () => {
  const { context, page, errors, release, requested } = await openHeldPage();
  const before = await page.evaluate(() => ({
    frames: document.body.dataset.frames ?? null,
    lang: document.documentElement.lang,
    title: document.title,
    marked: document.querySelectorAll('[data-first-frame]').length,
    shown: getComputedStyle(document.getElementById('first-frame')).display !== 'none',
  }));
  assert.deepEqual(before, { frames: null, lang: 'ja', title: '預貯金計算', marked: 1, shown: true });
  assert.deepEqual(await mirrorRows(page), firstFrameText().slice(0, 25));
  const picture = await page.locator('#first-frame').screenshot();
  // The program starts: its own first frame, on the canvas, is the same
  // picture, and the one the page came with is no longer shown.
  await requested;  // the page asks for the program once it is painted
  release();
  await page.waitForFunction(() => document.body.dataset.frames !== undefined);
  await idle(page);
  const result = await compareWithCanvas(page, picture);
  assert.deepEqual(result.size, [640, 400, 640, 400]);
  assert.equal(result.different, 0, `${result.different} pixels differ, first ${JSON.stringify(result.first)}`);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('first-frame')).display),
               'none');
  assert.deepEqual(await mirrorRows(page), firstFrameText().slice(0, 25));
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  await context.close();
});

test('keys typed and tapped before the program starts reach it in order', async () => {
  const { context, page, errors, release, releaseScreen } = await openHeldPage({ holdScreen: true });
  // The field that receives the keys is focused once the page is painted,
  // before the screen's script has come.
  await page.waitForFunction(() => document.body.dataset.painted !== undefined);
  assert.deepEqual(await page.evaluate(() => [document.activeElement?.id, window.Module?.page ?? null]),
                   ['keys', null]);
  // The page's first hiding, which would mark it painted had no frame come,
  // does nothing once it has: the focus stays where the user left it.
  assert.equal(await page.evaluate(() => {
    document.activeElement.blur();
    document.dispatchEvent(new Event('visibilitychange'));
    return document.activeElement === document.body;
  }), true);
  await page.focus('#keys');
  // Yearly, final amount, a principal of 10000 (its last two digits tapped
  // on the pad), RETURN, and a rate's first digit: the first keys and the
  // pad's button before the screen's script has come, the rest after.
  await page.keyboard.type('1');
  await page.keyboard.type('1');
  await page.keyboard.type('1');
  await page.click('[data-action="keypad"]');
  releaseScreen();
  await page.waitForFunction(() => window.Module?.page !== undefined);
  await page.keyboard.type('00');
  await page.click('[data-key="0"]');
  await page.click('[data-key="0"]');
  await page.keyboard.press('Enter');
  await page.keyboard.type('5');
  assert.equal(await page.evaluate(() => document.body.dataset.frames ?? null), null);
  release();
  await page.waitForFunction(() => document.body.dataset.frames !== undefined);
  await idle(page);
  await expectNativePicture(page, ['type:1', 'type:1', 'type:10000', 'press:Enter', 'type:5'],
                            'typed-before-the-start');
  assert.deepEqual(errors, []);
  await context.close();
});

test('keys typed while the page is still arriving reach the program in order', async () => {
  // The page as far as the screen (the menu drawn, the field for the keys),
  // and its rest held back: its own script has run, nothing after it.
  const tail = await holdPageTail('<div id="tools">');
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 },
                                             deviceScaleFactor: 1, serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = await watchPage(page);
  await page.goto(tail.origin, { waitUntil: 'commit' });
  await page.waitForSelector('#first-frame');
  // Yearly, final amount, a principal begun with 9 and erased with ESC
  // (a key the field would not take as text), then 10000, RETURN and a
  // rate's first digit.
  const early = ['type:1', 'type:1', 'type:9', 'press:Escape', 'type:10000', 'press:Enter', 'type:5'];
  for (const step of early) {
    const [kind, value] = step.split(':');
    if (kind === 'type') await page.keyboard.type(value);
    else await page.keyboard.press(value);
  }
  // The page is still arriving, and the field that will receive the keys
  // is not laid out yet: page.js holds them.
  assert.deepEqual(await page.evaluate(() => ({
    state: document.readyState,
    tools: !!document.getElementById('tools'),
    field: getComputedStyle(document.getElementById('keys')).display,
  })), { state: 'loading', tools: false, field: 'none' });
  tail.release();
  await page.waitForFunction(() => document.body.dataset.frames !== undefined);
  await idle(page);
  await expectNativePicture(page, early, 'typed-while-arriving');
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  await context.close();
  await tail.close();
});
