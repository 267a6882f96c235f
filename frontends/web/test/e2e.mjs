// The browser build in Debian's Chromium, as a user meets it: the page is
// loaded from a local server, keys are typed one by one, and the canvas is
// compared pixel for pixel with the native rasteriser's picture of the same
// state. Usage: node e2e.mjs WEB_FOLDER REFERENCE_TOOL OUT_FOLDER
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const [webFolder, referenceTool, outFolder] = process.argv.slice(2);

// A complete calculation, annual final amount: principal, rate and years,
// each entry ended with Enter, then a key that brings up the command bar's
// guide. The picture is compared at each checkpoint: an entry being typed
// (block cursor), the same in insert mode (lower-half cursor), the result.
const CALCULATION = [
  ['type:1', 'type:1', 'type:100000'],
  ['press:Insert'],
  ['press:Insert', 'press:Enter', 'type:5', 'press:Enter', 'type:10', 'press:Enter', 'type:x'],
];

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH');
}

let server, browser, url;

before(async () => {
  server = await serve(webFolder);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: findChromium(), headless: true });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function openPage() {
  const page = await browser.newPage({ viewport: { width: 1300, height: 900 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await idle(page);
  return { page, errors };
}

// The program has taken every key and waits for the next one.
async function idle(page) {
  await page.waitForFunction(() => window.Module.page.waiting === true);
}

// Each step as the user types it: characters through the text field, named
// keys as key presses.
async function perform(page, steps) {
  for (const step of steps) {
    const [kind, value] = [step.slice(0, step.indexOf(':')), step.slice(step.indexOf(':') + 1)];
    if (kind === 'type') {
      for (const ch of value) await page.keyboard.type(ch);
    } else {
      await page.keyboard.press(value);
    }
  }
  await idle(page);
}

// Decodes the reference PNG in the page and counts the pixels that differ
// from the canvas; also returns the first few differences.
async function compareWithCanvas(page, png) {
  return page.evaluate(async (base64) => {
    const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
    const scratchContext = scratch.getContext('2d');
    scratchContext.drawImage(bitmap, 0, 0);
    const expected = scratchContext.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const canvas = document.getElementById('picture');
    const actual = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const result = { size: [bitmap.width, bitmap.height, canvas.width, canvas.height],
                     different: 0, first: [] };
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] === expected[i] && actual[i + 1] === expected[i + 1] &&
          actual[i + 2] === expected[i + 2]) continue;
      result.different += 1;
      if (result.first.length < 5) {
        const pixel = i / 4;
        result.first.push({ x: pixel % canvas.width, y: Math.floor(pixel / canvas.width),
                            canvas: [...actual.slice(i, i + 3)],
                            reference: [...expected.slice(i, i + 3)] });
      }
    }
    return result;
  }, png.toString('base64'));
}

async function saveCanvas(page, path) {
  const dataUrl = await page.evaluate(() => document.getElementById('picture').toDataURL());
  writeFileSync(path, Buffer.from(dataUrl.split(',')[1], 'base64'));
}

// Compares the canvas with the reference picture of the same keys from the
// start of the run, keeping both pictures under outFolder when they differ.
async function expectNativePicture(page, typed, name) {
  mkdirSync(outFolder, { recursive: true });
  const referencePath = join(outFolder, `${name}-reference.png`);
  execFileSync(referenceTool, [referencePath, ...typed]);
  const result = await compareWithCanvas(page, readFileSync(referencePath));
  if (result.different > 0) await saveCanvas(page, join(outFolder, `${name}-canvas.png`));
  assert.deepEqual(result.size, [640, 400, 640, 400]);
  assert.equal(result.different, 0,
               `after ${typed.join(' ')}: ${result.different} pixels differ, first ` +
               `${JSON.stringify(result.first)}; see ${outFolder}`);
}

test('a calculation typed key by key shows the native pictures, pixel for pixel', async () => {
  const { page, errors } = await openPage();
  const typed = [];
  for (const [index, steps] of CALCULATION.entries()) {
    await perform(page, steps);
    typed.push(...steps);
    await expectNativePicture(page, typed, `calculation-${index}`);
  }
  assert.equal(await page.evaluate(() => window.Module.page.bells), 0);
  assert.deepEqual(errors, []);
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
