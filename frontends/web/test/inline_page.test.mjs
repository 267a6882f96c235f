// inline_page.mjs as the build runs it: the elements it writes into a page
// and their digests, and the pages and files it refuses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';

const tool = join(dirname(fileURLToPath(import.meta.url)), '..', 'inline_page.mjs');

// Runs the tool on a page and files of the given texts in a folder of its
// own; its exit code, stderr, and what it wrote.
function inline(page, files) {
  const folder = mkdtempSync(join(tmpdir(), 'inline-page-'));
  try {
    writeFileSync(join(folder, 'in.html'), page);
    const paths = Object.entries(files).map(([name, text]) => {
      writeFileSync(join(folder, name), text);
      return join(folder, name);
    });
    const run = spawnSync(process.execPath, [tool, join(folder, 'in.html'), join(folder, 'out.html'),
                                             join(folder, 'hashes.txt'), ...paths], { encoding: 'utf8' });
    const read = (name) => (existsSync(join(folder, name)) ? readFileSync(join(folder, name), 'utf8') : null);
    return { status: run.status, stderr: run.stderr, page: read('out.html'), hashes: read('hashes.txt') };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('each file is written in place of the element that fetched it, its digest beside', () => {
  const result = inline('<head><link rel="stylesheet" href="a.css">\n<script src="a.js"></script></head><p>$&</p>',
                        { 'a.js': 'go();', 'a.css': 'p{}' });
  assert.equal(result.status, 0, result.stderr);
  assert.equal(result.page, '<head><style>p{}</style>\n<script>go();</script></head><p>$&</p>');
  // openssl dgst -sha256 -binary | base64 of "go();" and of "p{}"
  assert.equal(result.hashes, "script-src 'sha256-bYOqbsii8BMz1hC57p5sZG4K4cMuk6QQDiwupM2aRMM='\n" +
                              "style-src 'sha256-gG2yISYereRMiG2lMXrbiUgi0Ubw9p7QCeWcroOvy9Y='\n");
});

test('a file that would end its element early, or a page without the element once, is refused', () => {
  const page = '<script src="a.js"></script><link rel="stylesheet" href="a.css">';
  const cases = [
    [page, { 'a.js': 'x = "</SCRIPT>";' }, /would end its element early/],
    [page, { 'a.js': 'x = "<!--";' }, /would end its element early/],
    [page, { 'a.css': 'p::after { content: "</style>"; }' }, /would end its element early/],
    ['<p>no script</p>', { 'a.js': 'go();' }, /needs <script src="a\.js"><\/script> once/],
    [page + page, { 'a.js': 'go();' }, /needs <script src="a\.js"><\/script> once/],
    ['<script src="a.js" defer></script>', { 'a.js': 'go();' }, /needs <script src="a\.js"><\/script> once/],
    [page, { 'a.txt': 'go();' }, /neither a script/],
  ];
  for (const [text, files, message] of cases) {
    const result = inline(text, files);
    const name = `${text.slice(0, 30)} ${JSON.stringify(files)}`;
    assert.equal(result.status, 1, name);
    assert.match(result.stderr, message, name);
    assert.equal(result.page, null, name);
  }
});
