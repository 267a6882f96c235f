// serve.mjs under requests a hostile page or an unlucky client sends, each
// through a real socket to the server as `make serve` runs it: targets that
// cannot be read, symbolic links out of the folder, other methods, the
// headers of every answer, the precompressed copies, and memory under a
// thousand requests at once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { connect } from 'node:net';
import { request as httpRequest, Agent } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { mkdtempSync, mkdirSync, writeFileSync, symlinkSync, rmSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';

const serveScript = process.env.SERVE_SCRIPT ||
  join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');

// The served folder, and beside it what must never be served.
const base = mkdtempSync(join(tmpdir(), 'serve-requests-'));
const folder = join(base, 'web');
const outside = join(base, 'outside');
const INDEX = '<!doctype html><title>page</title>';
const BIG_SIZE = 512 * 1024;
// The digests of a script element "go();" and a style element "p{}" that
// the build wrote into the page, base64 (openssl dgst -sha256 -binary | base64).
const SCRIPT_SOURCE = "'sha256-bYOqbsii8BMz1hC57p5sZG4K4cMuk6QQDiwupM2aRMM='";
const STYLE_SOURCE = "'sha256-gG2yISYereRMiG2lMXrbiUgi0Ubw9p7QCeWcroOvy9Y='";

let child, port;

// The server as `make serve` runs it, on a free port.
async function start() {
  const server = spawn(process.execPath, [serveScript, folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((done) => server.stdout.once('data', (chunk) => done(String(chunk))));
  return { child: server, port: Number(line.match(/127\.0\.0\.1:(\d+)\//)[1]) };
}

before(async () => {
  mkdirSync(folder);
  mkdirSync(outside);
  writeFileSync(join(outside, 'secret.txt'), 'secret');
  writeFileSync(join(folder, 'index.html'), INDEX);
  writeFileSync(join(folder, 'page.js'), 'plain');
  // Stand-ins for the build's compressed copies: told apart by their bytes.
  writeFileSync(join(folder, 'page.js.br'), 'brotli copy');
  writeFileSync(join(folder, 'page.js.gz'), 'gzip copy');
  writeFileSync(join(folder, 'big.bin'), Buffer.alloc(BIG_SIZE, 0x5a));
  symlinkSync(join(outside, 'secret.txt'), join(folder, 'secret.txt'));
  symlinkSync(outside, join(folder, 'linked'));
  symlinkSync('/etc/passwd', join(folder, 'passwd'));
  symlinkSync('index.html', join(folder, 'home.html'));  // a link that stays inside
  writeFileSync(join(folder, 'inline-hashes.txt'), `script-src ${SCRIPT_SOURCE}\nstyle-src ${STYLE_SOURCE}\n`);
  ({ child, port } = await start());
});

after(() => {
  child?.kill('SIGTERM');
  rmSync(base, { recursive: true, force: true });
});

// One request written byte for byte; resolves with the status line's code,
// the headers and the body (empty when the server closed without an answer).
// A reset after an answer came (a server that stops reading a request too
// long for it) still gives that answer.
function raw(requestText) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    const answered = () => {
      const text = Buffer.concat(chunks).toString('latin1');
      const [head, ...body] = text.split('\r\n\r\n');
      const [status, ...lines] = head.split('\r\n');
      const headers = Object.fromEntries(lines.map((l) => [l.slice(0, l.indexOf(':')).toLowerCase(),
                                                            l.slice(l.indexOf(':') + 1).trim()]));
      done({ status: Number(status.split(' ')[1]) || 0, headers, body: body.join('\r\n\r\n') });
    };
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', (error) => (chunks.length > 0 ? answered() : fail(error)));
    socket.on('close', answered);
    socket.write(requestText);
  });
}

const get = (target, method = 'GET', extra = '') =>
  raw(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n${extra}\r\n`);

test('targets that cannot be read are answered 400, and the server carries on', async () => {
  const targets = ['/%', '/%ff', '/%C0%AF', '/%E3%81', '/a%2', '/%00', '/index.html%00.png',
                   'http://[', 'http://[/index.html', 'http://%zz/', 'ftp://127.0.0.1/index.html'];
  for (const target of targets) {
    const answer = await get(target);
    assert.equal(answer.status, 400, target);
    // Each answer leaves the server serving.
    const next = await get('/');
    assert.equal(next.status, 200, `after ${target}`);
    assert.equal(next.body, INDEX);
  }
  // An absolute target that parses is served by its path.
  const absolute = await get(`http://127.0.0.1:${port}/index.html`);
  assert.deepEqual([absolute.status, absolute.body], [200, INDEX]);
  // Escapes that decode are still taken.
  const escaped = await get('/%69ndex.html');
  assert.deepEqual([escaped.status, escaped.body], [200, INDEX]);
});

// A page elsewhere can make its own name resolve to 127.0.0.1 (DNS
// rebinding); its requests then carry that name. Only this machine's own
// names are served, with any port.
test('only requests for localhost, 127.0.0.1 or [::1] are served', async () => {
  const served = ['localhost', 'LOCALHOST', `localhost:${port}`, '127.0.0.1', `127.0.0.1:${port}`,
                  '[::1]', `[::1]:${port}`, '127.0.0.1:1'];
  for (const host of served) {
    const answer = await raw(`GET / HTTP/1.1\r\nHost: ${host}\r\nConnection: close\r\n\r\n`);
    assert.deepEqual([answer.status, answer.body], [200, INDEX], host);
  }
  const refused = ['attacker.example', `attacker.example:${port}`, 'localhost.attacker.example',
                   '127.0.0.1.nip.io', '127.0.0.2', '[::2]', '::1', 'localhost:99999',
                   'localhost:', `127.0.0.1:${port}@attacker.example`, ''];
  for (const host of refused) {
    const answer = await raw(`GET / HTTP/1.1\r\nHost: ${host}\r\nConnection: close\r\n\r\n`);
    assert.notEqual(answer.status, 200, host);
    assert.equal(answer.body, '', host);
    assert.equal(answer.headers['x-frame-options'], 'DENY', host);
  }
  const named = await raw(`GET / HTTP/1.1\r\nHost: attacker.example\r\nConnection: close\r\n\r\n`);
  assert.equal(named.status, 421);
  // HTTP/1.0 needs no Host: none is none of these names.
  const bare = await raw('GET / HTTP/1.0\r\n\r\n');
  assert.deepEqual([bare.status, bare.body], [421, '']);
});

test('only files whose real path is inside the folder are served', async () => {
  for (const target of ['/secret.txt', '/linked/secret.txt', '/passwd', '/../outside/secret.txt',
                        '/%2e%2e/outside/secret.txt', '/linked/']) {
    const answer = await get(target);
    assert.ok(answer.status === 403 || answer.status === 404, `${target}: ${answer.status}`);
    assert.doesNotMatch(answer.body, /secret|root:/, target);
  }
  const inner = await get('/home.html');
  assert.deepEqual([inner.status, inner.body], [200, INDEX]);
});

test('GET and HEAD are served; every other method is 405', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS', 'TRACE', 'PROPFIND']) {
    const answer = await get('/index.html', method, 'Content-Length: 0\r\n');
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.allow, 'GET, HEAD', method);
    assert.equal(answer.body, '', method);
  }
  const head = await get('/index.html', 'HEAD');
  assert.deepEqual([head.status, head.headers['content-length'], head.body],
                   [200, String(INDEX.length), '']);
});

test('every answer forbids sniffing, framing and referrers, and carries the page\'s policy', async () => {
  for (const target of ['/', '/page.js', '/missing', '/%', '/secret.txt']) {
    const { headers } = await get(target);
    assert.equal(headers['x-content-type-options'], 'nosniff', target);
    assert.equal(headers['x-frame-options'], 'DENY', target);
    assert.equal(headers['referrer-policy'], 'no-referrer', target);
    const policy = headers['content-security-policy'] || '';
    assert.match(policy, /(^|; )frame-ancestors 'none'(;|$)/, target);
    assert.match(policy, /(^|; )default-src 'none'(;|$)/, target);
    // The page's own elements are allowed by their digests, nothing else inline.
    const escaped = (source) => source.replace(/[+/]/g, '\\$&');
    assert.match(policy, new RegExp(`(^|; )script-src 'self' 'wasm-unsafe-eval' ${escaped(SCRIPT_SOURCE)}(;|$)`), target);
    assert.match(policy, new RegExp(`(^|; )style-src 'self' ${escaped(STYLE_SOURCE)}(;|$)`), target);
    assert.doesNotMatch(policy, /unsafe-inline/, target);
  }
  const page = await get('/');
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
  // The HTTP parser's own refusals: a request line of 1 MB, a header that
  // is no header, a bare LF inside a header's value.
  const unreadable = [`GET /${'a'.repeat(1 << 20)} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`,
                      'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nno colon here\r\n\r\n',
                      'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX: a\nb\r\n\r\n'];
  for (const text of unreadable) {
    const { status, headers } = await raw(text);
    const name = text.slice(0, 40);
    assert.equal(status, 400, name);
    assert.equal(headers['x-content-type-options'], 'nosniff', name);
    assert.equal(headers['x-frame-options'], 'DENY', name);
    assert.equal(headers['referrer-policy'], 'no-referrer', name);
    assert.match(headers['content-security-policy'] || '', /(^|; )frame-ancestors 'none'(;|$)/, name);
  }
});

test('a compressed copy goes to a browser that accepts its encoding', async () => {
  const cases = [
    ['br, gzip', 'brotli copy', 'br'],
    ['gzip, deflate, br', 'brotli copy', 'br'],
    ['gzip', 'gzip copy', 'gzip'],
    ['br;q=0, gzip', 'gzip copy', 'gzip'],
    ['BR;q=0.5', 'brotli copy', 'br'],
    ['identity', 'plain', undefined],
    [null, 'plain', undefined],
  ];
  for (const [accept, body, encoding] of cases) {
    const answer = await get('/page.js', 'GET', accept === null ? '' : `Accept-Encoding: ${accept}\r\n`);
    assert.equal(answer.status, 200, accept);
    assert.equal(answer.body, body, accept);
    assert.equal(answer.headers['content-encoding'], encoding, accept);
    assert.equal(answer.headers.vary, 'Accept-Encoding', accept);
    assert.equal(answer.headers['content-type'], 'text/javascript; charset=utf-8', accept);
    assert.equal(answer.headers['content-length'], String(body.length), accept);
  }
  // A file without copies says nothing of encodings.
  const plain = await get('/index.html', 'GET', 'Accept-Encoding: br, gzip\r\n');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.headers.vary, undefined);
});

// The server's resident memory at its peak so far, in bytes.
function peakResident(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(/^VmHWM:\s+(\d+) kB$/m)[1]) * 1024;
}

// How much a fresh server's peak memory grows while it answers `count`
// requests for `path` at once, each read to its end.
async function growthUnder(count, path, size) {
  const { child: server, port: serverPort } = await start();
  const agent = new Agent({ maxSockets: Infinity });
  const fetchOne = () => new Promise((done, fail) => {
    const request = httpRequest({ host: '127.0.0.1', port: serverPort, path, agent }, (response) => {
      let got = 0;
      response.on('data', (chunk) => { got += chunk.length; });
      response.on('end', () => done(got));
      response.on('error', fail);
    });
    request.on('error', fail);
    request.end();
  });
  try {
    await fetchOne();
    const before = peakResident(server.pid);
    const sizes = await Promise.all(Array.from({ length: count }, fetchOne));
    assert.ok(sizes.every((got) => got === size), path);
    return peakResident(server.pid) - before;
  } finally {
    agent.destroy();
    server.kill('SIGTERM');
  }
}

test('a thousand requests at once keep the memory flat, whatever the size of the file', async () => {
  // The connections themselves cost the same whatever is sent; what the
  // large file adds beyond that is what the server holds of it.
  const connections = await growthUnder(1000, '/index.html', INDEX.length);
  const files = await growthUnder(1000, '/big.bin', BIG_SIZE);
  const held = files - connections;
  // Measured: 23-35 MB, under Node.js 18 and 20, with one buffer reused per
  // connection; 16-80 MB under 18 when each chunk was a new buffer left to
  // the garbage collector; a server that read each file whole held 130-200
  // MB of the 500 MB the copies add up to.
  assert.ok(held < 64 * 1024 * 1024,
            `the server held ${(held / 1048576).toFixed(0)} MB of the files ` +
            `(${(connections / 1048576).toFixed(0)} MB for the connections alone)`);
});

test('a digest file that could widen the policy stops the server from starting', { timeout: 20000 }, async () => {
  const cases = [["script-src 'unsafe-inline'", 'unsafe-inline'],
                 [`script-src ${SCRIPT_SOURCE}; img-src *`, 'a second directive'],
                 [`script-src ${SCRIPT_SOURCE} ${STYLE_SOURCE}`, 'two sources on a line'],
                 [`default-src ${SCRIPT_SOURCE}`, 'another directive'],
                 ['style-src https://elsewhere.example', 'another origin'],
                 ["script-src 'sha256-short='", 'a digest of the wrong length'],
                 [STYLE_SOURCE, 'no directive']];
  for (const [line, name] of cases) {
    const other = mkdtempSync(join(tmpdir(), 'serve-hashes-'));
    try {
      writeFileSync(join(other, 'index.html'), INDEX);
      writeFileSync(join(other, 'inline-hashes.txt'), `${line}\n`);
      const server = spawn(process.execPath, [serveScript, other, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
      let out = '', err = '';
      server.stderr.on('data', (chunk) => { err += chunk; });
      // Its end, or its first line on stdout: a server that started anyway
      // is stopped here and fails the case.
      const code = await new Promise((done) => {
        server.once('exit', done);
        server.stdout.on('data', (chunk) => {
          out += chunk;
          server.kill('SIGTERM');
        });
      });
      assert.equal(code, 1, name);
      assert.equal(out, '', name);
      assert.match(err, /inline-hashes\.txt holds a line that is no directive and sha256 source/, name);
    } finally {
      rmSync(other, { recursive: true, force: true });
    }
  }
});
