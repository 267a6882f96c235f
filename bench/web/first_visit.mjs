// The page's first visit, measured in headless Chromium with the browser's
// cache disabled and no service worker yet: the bytes transferred (headers
// and compressed bodies, as the browser counts them) before the first frame
// of the main menu is drawn, and the time from the start of navigation to
// that frame, beside the time a bare HTML page takes to load from the same
// server, and a bare page of a line of Japanese (whose first layout costs
// what the machine's Japanese font costs). Each the median of RUNS runs (5
// unless given), each in a fresh browser context.
// Usage: node bench/web/first_visit.mjs WEB_FOLDER [RUNS]; SERVE=PATH takes
// the server from another serve.mjs, for a figure from an older build.
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..', '..', 'frontends', 'web');
const { chromium } = createRequire(join(web, 'package.json'))('playwright-core');
const { serve } = await import(process.env.SERVE || join(web, 'serve.mjs'));

const [folder, runsArgument] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node bench/web/first_visit.mjs WEB_FOLDER [RUNS]');
  process.exit(2);
}
const runs = Number(runsArgument || 5);

// The page's folder with a bare page beside it, served as `make serve` does.
const served = mkdtempSync(join(tmpdir(), 'first-visit-'));
cpSync(folder, served, { recursive: true });
writeFileSync(join(served, 'bare.html'),
              '<!doctype html><html lang="en"><meta charset="utf-8"><title>bare</title><p>bare</p></html>\n');
writeFileSync(join(served, 'bare-ja.html'),
              '<!doctype html><html lang="ja"><meta charset="utf-8"><title>預貯金計算</title><p>預貯金計算 読み込み中…</p></html>\n');
const server = await serve(served);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
});

// One visit: the page's bytes until `ready` holds in the page, and the time
// `measure` reads there.
async function visit(path, ready, measure) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  // The moment the page counts its first frame (body's data-frames), as
  // the page's own clock has it.
  await page.addInitScript(() => {
    new MutationObserver((changes, observer) => {
      if (document.body?.dataset.frames !== '1') return;
      window.firstFrame = performance.now();
      observer.disconnect();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-frames'] });
  });
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0, done = false;
  const encodings = new Map();
  session.on('Network.responseReceived', (event) => {
    encodings.set(event.requestId, event.response.headers['content-encoding'] ||
                                   event.response.headers['Content-Encoding'] || 'none');
  });
  session.on('Network.loadingFinished', (event) => { if (!done) bytes += event.encodedDataLength; });
  await page.goto(origin + path);
  await page.waitForFunction(ready);
  done = true;
  const time = await page.evaluate(measure);
  await context.close();
  return { bytes, time, encodings: [...new Set(encodings.values())].join(',') };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const menus = [], bares = [], japanese = [];
const loaded = () => performance.getEntriesByType('navigation')[0]?.loadEventEnd > 0;
const loadTime = () => performance.getEntriesByType('navigation')[0].loadEventEnd;
for (let i = 0; i < runs; ++i) {
  bares.push(await visit('bare.html', loaded, loadTime));
  japanese.push(await visit('bare-ja.html', loaded, loadTime));
  menus.push(await visit('', () => window.firstFrame !== undefined, () => window.firstFrame));
}
await browser.close();
server.close();
rmSync(served, { recursive: true, force: true });

const menuTime = median(menus.map((m) => m.time)), bareTime = median(bares.map((b) => b.time));
console.log(`runs: ${runs}, cache disabled, encodings sent: ${menus[0].encodings}`);
console.log(`first visit until the menu draws: ${(median(menus.map((m) => m.bytes)) / 1000).toFixed(1)} kB transferred`);
console.log(`menu drawn after: ${menuTime.toFixed(1)} ms (runs: ${menus.map((m) => m.time.toFixed(1)).join(', ')})`);
console.log(`bare page loaded after: ${bareTime.toFixed(1)} ms (runs: ${bares.map((b) => b.time.toFixed(1)).join(', ')})`);
console.log(`ratio: ${(menuTime / bareTime).toFixed(2)}`);
const japaneseTime = median(japanese.map((b) => b.time));
console.log(`bare Japanese page loaded after: ${japaneseTime.toFixed(1)} ms (runs: ${japanese.map((b) => b.time.toFixed(1)).join(', ')}); ratio ${(menuTime / japaneseTime).toFixed(2)}`);
