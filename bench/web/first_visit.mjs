// The page's first visit, measured in headless Chromium with the browser's
// cache disabled and no service worker yet: the bytes transferred (headers
// and compressed bodies, as the browser counts them) before the first frame
// of the main menu is on the screen, and the times from the start of
// navigation to that frame, beside those of a bare HTML page from the same
// server, and a bare page of a line of Japanese (whose first layout costs
// what the machine's Japanese font costs). Each page is timed the same way:
// when its content is there (the picture the page comes with, which carries
// data-first-frame, or the program's first frame on the canvas, whichever
// first; the bare page's paragraph parsed: "drawn"), and when the browser
// has laid that out and painted it (a task queued from its next frame:
// "painted"); the browser's own first contentful paint is given beside.
//
// Several builds of the page can be measured at once, each from a server of
// its own (a child process, so that serving competes with none of this
// script's work): each round visits every page once, in an order shuffled
// anew for each round, each visit in a fresh browser context, so that the
// machine's load falls on all alike. A page's figure is the median of the
// rounds' own ratios (its time over the bare page's in the same round),
// with the quartiles and a bootstrap 95% interval of that median; a second
// build is also given as the median of its ratios to the first, round by
// round. The load average is printed before and after.
//
// The browser paints at its display's rate (60 frames a second), so that a
// page whose content is ready just after a frame began waits for the next:
// the times fall into steps of about 17 ms, and a page that is ready 5 ms
// later than another is painted either with it or a frame later. With
// --unthrottled the browser paints as soon as a page is ready (no frame
// rate limit, no vertical sync), which measures the page's own work with
// far less spread; without it, as a visitor's browser paints.
// Usage: node bench/web/first_visit.mjs [--rounds N] [--unthrottled] [NAME=]WEB_FOLDER...
// (21 rounds unless given; NAME labels a build, its folder's path unless
// given). SERVE=PATH takes the server from another serve.mjs.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..', '..', 'frontends', 'web');
const { chromium } = createRequire(join(web, 'package.json'))('playwright-core');
const serveScript = process.env.SERVE || join(web, 'serve.mjs');

const usage = 'usage: node bench/web/first_visit.mjs [--rounds N] [--unthrottled] [NAME=]WEB_FOLDER...';
const args = process.argv.slice(2);
let rounds = 21, unthrottled = false;
const builds = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--rounds') {
    rounds = Number(args[++i]);
  } else if (args[i] === '--unthrottled') {
    unthrottled = true;
  } else {
    const [, name, folder] = /^(?:([^=/]+)=)?(.+)$/.exec(args[i]);
    builds.push({ name: name || folder, folder });
  }
}
if (builds.length === 0 || !Number.isInteger(rounds) || rounds < 1) {
  console.error(usage);
  process.exit(2);
}

const BARE = '<!doctype html><html lang="en"><meta charset="utf-8"><title>bare</title><p id="bare">bare</p></html>\n';
const BARE_JA = '<!doctype html><html lang="ja"><meta charset="utf-8"><title>預貯金計算</title>' +
                '<p id="bare">預貯金計算 読み込み中…</p></html>\n';

// A server of `make serve`'s in a child process for `folder`; resolves to
// its origin and the process.
function startServer(folder) {
  const child = spawn(process.execPath, [serveScript, folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, fail) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (match) done({ origin: match[0], child });
    });
    child.once('exit', (code) => fail(new Error(`serve.mjs ${folder} ended with ${code}: ${out}`)));
  });
}

// Each build's folder copied with the bare pages beside it, each served on
// its own; the bare pages are visited from the first build's server. They
// are compressed as the build compresses the page (compress.mjs), so that
// the server sends them as it sends the page, brotli with the same headers.
const temporary = mkdtempSync(join(tmpdir(), 'first-visit-'));
const servers = [];
for (const [index, build] of builds.entries()) {
  const served = join(temporary, String(index));
  cpSync(build.folder, served, { recursive: true });
  writeFileSync(join(served, 'bare.html'), BARE);
  writeFileSync(join(served, 'bare-ja.html'), BARE_JA);
  execFileSync(process.execPath, [join(web, 'compress.mjs'), join(served, 'bare.html'), join(served, 'bare-ja.html')]);
  const server = await startServer(served);
  servers.push(server);
  build.url = server.origin;
}
const pages = [{ name: 'bare', url: builds[0].url + 'bare.html' },
               { name: 'bare-ja', url: builds[0].url + 'bare-ja.html' },
               ...builds.map((build) => ({ name: build.name, url: build.url }))];

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
         ...(unthrottled ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : [])],
});

// One visit: the bytes transferred until the content is painted, and the
// times, on the page's own clock, of its content drawn and painted, of the
// browser's first contentful paint and of its load event's end.
async function visit(url) {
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
  await page.goto(url);
  await page.waitForFunction(() => window.painted !== undefined &&
                                   performance.getEntriesByType('navigation')[0]?.loadEventEnd > 0 &&
                                   performance.getEntriesByName('first-contentful-paint').length > 0);
  done = true;
  const times = await page.evaluate(() => ({
    drawn: window.drawn,
    painted: window.painted,
    contentful: performance.getEntriesByName('first-contentful-paint')[0].startTime,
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

// A shuffle from a seeded generator (SEED, or the time), so that a run's
// orders can be had again.
const seed = Number(process.env.SEED || Date.now() % 2147483647);
let state = seed || 1;
const random = () => (state = (state * 48271) % 2147483647) / 2147483647;
function shuffled(items) {
  const out = [...items];
  for (let i = out.length - 1; i > 0; --i) {
    const j = Math.floor(random() * (i + 1));
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

const loadBefore = loadavg();
const visits = new Map(pages.map((page) => [page.name, []]));
const orders = [];
for (let round = 0; round < rounds; ++round) {
  const order = shuffled(pages);
  orders.push(order.map((page) => page.name));
  for (const page of order) visits.get(page.name).push(await visit(page.url));
}
const loadAfter = loadavg();
await browser.close();
for (const { child } of servers) child.kill();
rmSync(temporary, { recursive: true, force: true });

// The value at fraction q of the sorted values (the lower of two middles).
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.floor(q * (values.length - 1) + 0.5)];
const median = (values) => quantile(values, 0.5);
// A 95% interval of the median: the 2.5th and 97.5th percentiles of the
// medians of 2,000 samples drawn with replacement from the values.
function interval(values) {
  const medians = [];
  for (let i = 0; i < 2000; ++i) medians.push(median(values.map(() => values[Math.floor(random() * values.length)])));
  return [quantile(medians, 0.025), quantile(medians, 0.975)];
}
const spread = (values) => {
  const [low, high] = interval(values);
  return `${median(values).toFixed(2)} (quartiles ${quantile(values, 0.25).toFixed(2)}-` +
         `${quantile(values, 0.75).toFixed(2)}, 95% interval of the median ${low.toFixed(2)}-${high.toFixed(2)})`;
};
const times = (name, time) => visits.get(name).map((v) => v[time]);
const milliseconds = (name, time) => {
  const each = times(name, time);
  return `${median(each).toFixed(1)} ms (rounds: ${each.map((t) => t.toFixed(1)).join(', ')})`;
};
const load = (values) => values.map((v) => v.toFixed(2)).join(' ');

console.log(`rounds: ${rounds}, each in a shuffled order (seed ${seed}), cache disabled, ` +
            `${unthrottled ? 'painted as soon as ready' : 'painted at the display\'s rate'}, ` +
            `load average ${load(loadBefore)} before, ${load(loadAfter)} after`);
console.log(`bare page: encodings sent ${visits.get('bare')[0].encodings}`);
console.log(`bare page drawn after ${milliseconds('bare', 'drawn')}`);
console.log(`bare page painted by ${milliseconds('bare', 'painted')}`);
console.log(`bare page's first contentful paint ${milliseconds('bare', 'contentful')}`);
console.log(`bare page loaded after ${milliseconds('bare', 'loaded')}`);
console.log(`bare Japanese page painted by ${milliseconds('bare-ja', 'painted')}`);
const perRound = (name, time, over) => times(name, time).map((t, i) => t / times(over, time)[i]);
for (const build of builds) {
  const first = visits.get(build.name)[0];
  console.log(`\n${build.name}: encodings sent ${first.encodings}; ` +
              `${(median(visits.get(build.name).map((v) => v.bytes)) / 1000).toFixed(1)} kB transferred until the menu is painted`);
  console.log(`  menu drawn after ${milliseconds(build.name, 'drawn')}`);
  console.log(`  menu painted by ${milliseconds(build.name, 'painted')}`);
  console.log(`  first contentful paint ${milliseconds(build.name, 'contentful')}`);
  console.log(`  ratio to the bare page, painted, median of the rounds: ${spread(perRound(build.name, 'painted', 'bare'))}`);
  console.log(`  the same, first contentful paint: ${spread(perRound(build.name, 'contentful', 'bare'))}`);
  console.log(`  ratio to the bare Japanese page, painted: ${spread(perRound(build.name, 'painted', 'bare-ja'))}`);
}
for (const build of builds.slice(1)) {
  console.log(`\n${build.name} against ${builds[0].name}, painted, median of the rounds: ` +
              spread(perRound(build.name, 'painted', builds[0].name)));
}
