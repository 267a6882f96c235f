// Writes scripts and style sheets into the page in place of the elements
// that fetch them, so that neither the first paint nor the page's own
// script waits for a request, and writes the sha256 digest of each element's
// exact text for the content policy (serve.mjs reads INLINE_HASHES): the
// policy allows those texts and no other inline script or style, never
// 'unsafe-inline'.
// Usage: node inline_page.mjs PAGE.html OUT.html HASHES.txt FILE.js|FILE.css...;
// the page fetches each file once, as <script src="NAME"></script> or
// <link rel="stylesheet" href="NAME">.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, extname } from 'node:path';

const [pagePath, outPath, hashesPath, ...files] = process.argv.slice(2);
if (files.length === 0) {
  console.error('usage: node inline_page.mjs PAGE.html OUT.html HASHES.txt FILE.js|FILE.css...');
  process.exit(2);
}
function fail(message) {
  console.error(`inline_page.mjs: ${message}`);
  process.exit(1);
}

// For each kind of file: the element that fetches it, the element that
// holds its text, the directive that allows that text, and what inside the
// text would end the element early or change how the rest is read.
const KINDS = {
  '.js': { fetcher: (name) => `<script src="${name}"></script>`, open: '<script>', close: '</script>',
           directive: 'script-src', unsafe: /<\/script|<!--/i },
  '.css': { fetcher: (name) => `<link rel="stylesheet" href="${name}">`, open: '<style>', close: '</style>',
            directive: 'style-src', unsafe: /<\/style/i },
};

let page = readFileSync(pagePath, 'utf8');
const hashes = [];
for (const file of files) {
  const kind = KINDS[extname(file)];
  if (!kind) fail(`${file} is neither a script (.js) nor a style sheet (.css)`);
  const text = readFileSync(file, 'utf8');
  if (kind.unsafe.test(text)) fail(`${file} holds text that would end its element early (${kind.unsafe.source})`);
  const fetcher = kind.fetcher(basename(file));
  const at = page.indexOf(fetcher);
  if (at < 0 || page.indexOf(fetcher, at + 1) >= 0) fail(`${pagePath} needs ${fetcher} once`);
  page = page.slice(0, at) + kind.open + text + kind.close + page.slice(at + fetcher.length);
  const digest = createHash('sha256').update(text, 'utf8').digest('base64');
  hashes.push(`${kind.directive} 'sha256-${digest}'\n`);
}
writeFileSync(outPath, page);
writeFileSync(hashesPath, hashes.join(''));
