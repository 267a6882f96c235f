// The page's first visit, measured in headless Chromium with the browser's
// cache disabled and no service worker yet: the bytes transferred (headers
// and compressed bodies, as the browser counts them) before the first frame
// of the main menu is on the screen, and the times from the start of
// navigation to that frame, beside those of a bare HTML page from the same
// server, and a bare page of a line of Japanese (whose first layout costs
// what the machine's Japanese font costs). Each page is timed the same way:
// when its content is there (the program's first frame drawn on the canvas,
// the bare page's paragraph parsed: "drawn"), and when the browser has laid
// that out and painted it (a task queued from its next frame: "painted");
// a bare page's load event is given as well, which can come before anything
// is painted. The main menu is on the page when the picture the page comes
// with is (data-first-frame) or the program's first frame, whichever first. Each the median of RUNS runs (5 unless given), each in a
// fresh browser context.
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

// The page's folder with the bare pages beside it, served as `make serve` does.
const served = mkdtempSync(join(tmpdir(), 'first-visit-'));
cpSync(folder, served, { recursive: true });
writeFileSync(join(served, 'bare.html'),
              '<!doctype html><html lang="en"><meta charset="utf-8"><title>bare</title><p id="bare">bare</p></html>\n');
writeFileSync(join(served, 'bare-ja.html'),
              '<!doctype html><html lang="ja"><meta charset="utf-8"><title>預貯金計算</title><p id="bare">預貯金計算 読み込み中…</p></html>\n');
const server = await serve(served);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
});

// One visit: the bytes transferred until the content is painted, and the
// times, on the page's own clock, of its content drawn and painted and of
// its load event's end.
async function visit(path) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  // The content is there when the menu is on the page, whichever draws it
  // (the picture the page comes with carries data-first-frame; the
  // program's own first frame sets body's data-frames), or when the bare
  // page's paragraph is parsed; a task queued from the browser's next frame
  // runs once that frame has been laid out and painted.
  await page.addInitScript(() => {
    new MutationObserver((changes, observer) => {
      if (!document.querySelector('[data-first-frame]') && document.body?.dataset.frames !== '1' &&
          !document.getElementById('bare')) return;
      window.drawn = performance.now();
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => { window.painted = performance.now(); }));
    }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-frames'] });
  });
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  // Each response's bytes, counted only when the page had it whole by the
  // time the content was painted (its own resource timing says when): what
  // the page fetches after that frame is no part of the figure.
  const urls = new Map(), sizes = new Map();
  let done = false;
  const encodings = new Map();
  session.on('Network.requestWillBeSent', (event) => { urls.set(event.requestId, event.request.url); });
  session.on('Network.responseReceived', (event) => {
    encodings.set(event.requestId, event.response.headers['content-encoding'] ||
                                   event.response.headers['Content-Encoding'] || 'none');
  });
  session.on('Network.loadingFinished', (event) => {
    if (!done) sizes.set(event.requestId, event.encodedDataLength);
  });
  await page.goto(origin + path);
  await page.waitForFunction(() => window.painted !== undefined &&
                                   performance.getEntriesByType('navigation')[0]?.loadEventEnd > 0);
  done = true;
  const times = await page.evaluate(() => ({
    drawn: window.drawn,
    painted: window.painted,
    loaded: performance.getEntriesByType('navigation')[0].loadEventEnd,
    before: [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .filter((entry) => entry.responseEnd <= window.painted).map((entry) => entry.name),
  }));
  const before = new Set(times.before);
  delete times.before;
  let bytes = 0;
  for (const [id, size] of sizes) if (before.has(urls.get(id))) bytes += size;
  await context.close();
  return { bytes, ...times, encodings: [...new Set(encodings.values())].join(',') };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const menus = [], bares = [], japanese = [];
for (let i = 0; i < runs; ++i) {
  bares.push(await visit('bare.html'));
  japanese.push(await visit('bare-ja.html'));
  menus.push(await visit(''));
}
await browser.close();
server.close();
rmSync(served, { recursive: true, force: true });

// The median of one time over the visits, and the runs it comes from.
const figure = (visits, time) => {
  const times = visits.map((v) => v[time]);
  return { median: median(times), runs: times.map((t) => t.toFixed(1)).join(', ') };
};
const line = (what, visits, time) => {
  const { median: value, runs: each } = figure(visits, time);
  console.log(`${what}: ${value.toFixed(1)} ms (runs: ${each})`);
  return value;
};
console.log(`runs: ${runs}, cache disabled, encodings sent: ${menus[0].encodings}`);
console.log(`first visit until the menu is painted: ${(median(menus.map((m) => m.bytes)) / 1000).toFixed(1)} kB transferred`);
const menuDrawn = line('menu drawn after', menus, 'drawn');
const menuPainted = line('menu painted by', menus, 'painted');
const bareLoaded = line('bare page loaded after', bares, 'loaded');
line('bare page drawn after', bares, 'drawn');
const barePainted = line('bare page painted by', bares, 'painted');
line('bare Japanese page loaded after', japanese, 'loaded');
const japanesePainted = line('bare Japanese page painted by', japanese, 'painted');
console.log(`ratio, painted to painted: ${(menuPainted / barePainted).toFixed(2)} ` +
            `(to the Japanese page: ${(menuPainted / japanesePainted).toFixed(2)})`);
// Each round visits the three pages one after the other, so that they meet
// the same load: the median of the rounds' own ratios.
const rounds = menus.map((m, i) => m.painted / bares[i].painted);
console.log(`ratio, painted to painted, median of the rounds: ${median(rounds).toFixed(2)} ` +
            `(rounds: ${rounds.map((r) => r.toFixed(2)).join(', ')})`);
console.log(`ratio, menu drawn to bare page loaded: ${(menuDrawn / bareLoaded).toFixed(2)}`);
