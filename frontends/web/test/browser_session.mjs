// The browser test's session: the built page served from a local server to
// Debian's Chromium, and what its tests share: opening the page, waiting for
// the program to wait, typing, and the comparison of the canvas (and of the
// text mirror) with the native run of the same keys.
// Usage of the test: node e2e.mjs WEB_FOLDER REFERENCE_TOOL OUT_FOLDER SAVINGS
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

// SAVINGS: the native savings program, whose `savings plan` the page's
// planner is held against.
export const [webFolder, referenceTool, outFolder, savingsTool] = process.argv.slice(2);

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH');
}

export let browser, url;
let server;

before(async () => {
  server = await serve(webFolder);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: findChromium(), headless: true });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Keeps every report of a breach of the page's Content-Security-Policy in
// window.policyViolations, from before the page's first script runs.
export async function watchPolicy(page) {
  await page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
}

// The page's script errors, gathered from now on into the array returned,
// and its policy watched (watchPolicy): what every test checks is empty at
// its end. Before the page is opened.
export async function watchPage(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await watchPolicy(page);
  return errors;
}

// The page opened in `page` (of any context) and its program started and
// waiting for a key; its errors as watchPage gathers them.
export async function startPage(page) {
  const errors = await watchPage(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  await idle(page);
  return errors;
}

export async function openPage() {
  const page = await browser.newPage({ viewport: { width: 1300, height: 900 } });
  return { page, errors: await startPage(page) };
}

// A page visited once from a server of its own, which is then shut down
// with the browser offline, so that nothing more can come from the network
// whatever the browser's offline mode covers. `ready` says when the page
// has drawn what the visit needs; the service worker controls it by then.
export async function visitThenGoOffline(contextOptions, ready) {
  const ownServer = await serve(webFolder);
  const ownUrl = `http://127.0.0.1:${ownServer.address().port}/`;
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, ...contextOptions });
  const page = await context.newPage();
  await page.goto(ownUrl);
  await page.waitForFunction(ready);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    }
  });
  // Every connection cut now: close() alone waits for the browser's open
  // ones, and a connection opened ahead of a request it never sends is held
  // until the server's 60 s header timeout.
  await new Promise((resolve) => {
    ownServer.close(resolve);
    ownServer.closeAllConnections();
  });
  await context.setOffline(true);
  return { context, page, ownUrl };
}

// The program has taken every key and waits for the next one.
export async function idle(page) {
  await page.waitForFunction(() => window.Module.page.waiting === true);
}

// Each step as the user types it: characters through the text field, named
// keys as key presses.
export async function perform(page, steps) {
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
export async function compareWithCanvas(page, png) {
  return page.evaluate(async (base64) => {
    // Decoded from bytes: the page's policy allows no data: URL.
    const bytes = Uint8Array.from(atob(base64), (ch) => ch.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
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
// Returns the reference's text rows.
export async function expectNativePicture(page, typed, name) {
  mkdirSync(outFolder, { recursive: true });
  const referencePath = join(outFolder, `${name}-reference.png`);
  execFileSync(referenceTool, [referencePath, ...typed]);
  const text = readFileSync(join(outFolder, `${name}-reference.txt`), 'utf8');
  const result = await compareWithCanvas(page, readFileSync(referencePath));
  if (result.different > 0) await saveCanvas(page, join(outFolder, `${name}-canvas.png`));
  assert.deepEqual(result.size, [640, 400, 640, 400]);
  assert.equal(result.different, 0,
               `after ${typed.join(' ')}: ${result.different} pixels differ, first ` +
               `${JSON.stringify(result.first)}; see ${outFolder}`);
  return text;
}

