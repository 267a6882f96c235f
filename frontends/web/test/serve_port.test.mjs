// serve.mjs as `make serve PORT=N` runs it: a port already taken ends it at
// once with one line on stderr and exit code 1, and a free port serves.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';

const serveScript = join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');

function run(args) {
  return new Promise((done) => {
    const child = spawn(process.execPath, [serveScript, ...args]);
    let stdout = '', stderr = '';
    child.stdout.on('data', (chunk) => (stdout += chunk));
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('exit', (code, signal) => done({ code, signal, stdout, stderr }));
  });
}

function takenPort() {
  return new Promise((done) => {
    const blocker = createServer();
    blocker.listen(0, '127.0.0.1', () => done(blocker));
  });
}

test('a busy port is one line and exit code 1', async () => {
  const blocker = await takenPort();
  const port = blocker.address().port;
  try {
    const result = await run([tmpdir(), String(port)]);
    assert.equal(result.code, 1);
    assert.equal(result.stderr, `serve.mjs: port ${port} on 127.0.0.1 is already in use\n`);
    assert.equal(result.stdout, '');
  } finally {
    blocker.close();
  }
});

test('a port that is no number is refused', async () => {
  const result = await run([tmpdir(), '65536']);
  assert.equal(result.code, 2);
  assert.equal(result.stderr.split('\n').length, 2);
});

test('a free port serves the folder', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'serve-port-'));
  writeFileSync(join(folder, 'index.html'), 'hello');
  const blocker = await takenPort();
  const port = blocker.address().port;
  await new Promise((done) => blocker.close(done));
  const child = spawn(process.execPath, [serveScript, folder, String(port)]);
  try {
    const line = await new Promise((done) => child.stdout.once('data', (chunk) => done(String(chunk))));
    assert.match(line, new RegExp(`^Serving .* at http://127\\.0\\.0\\.1:${port}/`));
    const response = await fetch(`http://127.0.0.1:${port}/`);
    assert.equal(await response.text(), 'hello');
  } finally {
    child.kill('SIGTERM');
    rmSync(folder, { recursive: true });
  }
});
