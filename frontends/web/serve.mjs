// Serves the built page folder on 127.0.0.1 only, for a local look and for
// the end-to-end test. Usage: node serve.mjs FOLDER [PORT]; port 0 picks a
// free one. Prints the address once it listens; a port already in use is
// one line on stderr and exit code 1.
//
// Any page the user visits can send requests to 127.0.0.1, so a request is
// taken as untrusted: one for another host than this machine's own names
// is 421 (a page elsewhere whose name it made resolve to 127.0.0.1 cannot
// read the answers), a target that cannot be read is 400, a method other
// than GET and HEAD 405, and only files whose real path lies inside the
// folder are served (no symbolic link leads out). No request ends the
// server. Files are streamed, so memory stays flat however many requests
// come at once. Where the build left a brotli (.br) or gzip (.gz) copy of a
// file beside it, a browser that accepts that encoding gets the copy. The
// content policy allows the page's own inline script and style by the
// digests the build wrote (INLINE_HASHES); a file of digests that could
// widen it otherwise stops the server from starting.
import { createServer } from 'node:http';
import { open, readFile, realpath } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.bin': 'application/octet-stream',
};

// What the page needs and nothing more: its own scripts, styles, images,
// manifest, service worker and fetches, WebAssembly compiled from its own
// module, and no page of another site may frame it. The script and style
// elements the build wrote into the page are allowed by the digests of
// their exact texts (INLINE_HASHES), and no other inline script or style.
function contentSecurityPolicy(hashes) {
  return [
    "default-src 'none'",
    ["script-src 'self' 'wasm-unsafe-eval'", ...hashes['script-src']].join(' '),
    ["style-src 'self'", ...hashes['style-src']].join(' '),
    "img-src 'self'",
    "connect-src 'self'",
    "manifest-src 'self'",
    "worker-src 'self'",
    "base-uri 'none'",
    "form-action 'none'",
    "frame-ancestors 'none'",
  ].join('; ');
}

function commonHeaders(hashes) {
  return {
    'Cache-Control': 'no-store',
    'X-Content-Type-Options': 'nosniff',
    'Content-Security-Policy': contentSecurityPolicy(hashes),
    'Referrer-Policy': 'no-referrer',
    'X-Frame-Options': 'DENY',
  };
}

// The file the build writes beside the page: a line for each element it
// wrote into index.html, the directive and the sha256 source of the
// element's text ("script-src 'sha256-…'").
const INLINE_HASHES = 'inline-hashes.txt';

// The sources of INLINE_HASHES in the folder by directive; none when there
// is no such file. A line that is not one of the two directives and one
// sha256 source (anything that could widen the policy otherwise) is refused
// and the server does not start.
async function readInlineHashes(folder) {
  const hashes = { 'script-src': [], 'style-src': [] };
  let text;
  try {
    text = await readFile(join(folder, INLINE_HASHES), 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return hashes;
    throw Object.assign(new Error(`${INLINE_HASHES} cannot be read (${error.code})`), { code: 'EFOLDER' });
  }
  for (const line of text.split('\n').filter((line) => line !== '')) {
    const match = /^(script-src|style-src) ('sha256-[A-Za-z0-9+/]{43}=')$/.exec(line);
    if (!match) {
      throw Object.assign(new Error(`${INLINE_HASHES} holds a line that is no directive and sha256 source: ` +
                                    JSON.stringify(line.slice(0, 80))), { code: 'EFOLDER' });
    }
    hashes[match[1]].push(match[2]);
  }
  return hashes;
}

// Whether a Host header names this machine as a browser on it would:
// localhost, 127.0.0.1 or [::1], with any port. Anything else (another
// name, a name made to resolve here, no Host at all) is not served.
function isLocalHost(host) {
  const match = /^(localhost|127\.0\.0\.1|\[::1\])(:\d{1,5})?$/i.exec(String(host ?? ''));
  return match !== null && (!match[2] || Number(match[2].slice(1)) <= 65535);
}

// The parser's own answer to a request it cannot read, with the headers of
// every other answer.
function unreadable(common) {
  return 'HTTP/1.1 400 Bad Request\r\n' +
    Object.entries(common).map(([name, value]) => `${name}: ${value}\r\n`).join('') +
    'Connection: close\r\nContent-Length: 0\r\n\r\n';
}

// The encodings a file may have beside it, the better first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The path of a request target, decoded; null for a target that is not a
// path (a malformed escape, an absolute URL that does not parse, a NUL).
export function targetPath(target) {
  let path;
  if (target.startsWith('/')) {
    path = target.replace(/[?#].*$/s, '');
  } else {
    // The absolute form (a proxy's request); only its path is used.
    try {
      const url = new URL(target);
      if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
      path = url.pathname;
    } catch {
      return null;
    }
  }
  try {
    path = decodeURIComponent(path);
  } catch {
    return null;
  }
  return path.includes('\0') ? null : path;
}

// The encodings the request accepts (q above 0), by name.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && !(Number(q.slice(2)) > 0))) accepted.add(name);
  }
  return accepted;
}

function inside(root, path) {
  return path === root || path.startsWith(root + sep);
}

// An open file inside the folder at `path`, or null: missing, not a regular
// file, or with a real path outside the folder.
async function openInside(realRoot, path) {
  let real;
  try {
    real = await realpath(path);
  } catch {
    return null;
  }
  if (!inside(realRoot, real)) return null;
  let handle;
  try {
    handle = await open(real, 'r');
    const info = await handle.stat();
    if (info.isFile()) return { handle, size: info.size };
  } catch {}
  await handle?.close();
  return null;
}

function answer(response, common, status, headers = {}) {
  response.writeHead(status, { ...common, 'Content-Length': 0, ...headers }).end();
}

async function handle({ root, realRoot, common }, request, response) {
  if (!isLocalHost(request.headers.host)) {
    answer(response, common, 421);
    return;
  }
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    answer(response, common, 405, { Allow: 'GET, HEAD' });
    return;
  }
  const path = targetPath(request.url);
  if (path === null) {
    answer(response, common, 400);
    return;
  }
  const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  if (!inside(root, file)) {
    answer(response, common, 403);
    return;
  }
  const accepted = acceptedEncodings(request.headers['accept-encoding']);
  let opened = null, encoding = null, hasEncodings = false;
  for (const [name, suffix] of ENCODINGS) {
    const copy = await openInside(realRoot, file + suffix);
    if (!copy) continue;
    hasEncodings = true;
    if (!opened && accepted.has(name)) [opened, encoding] = [copy, name];
    else await copy.handle.close();
  }
  opened ??= await openInside(realRoot, file);
  if (!opened) {
    answer(response, common, 404);
    return;
  }
  const headers = {
    ...common,
    'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
    'Content-Length': opened.size,
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  if (hasEncodings) headers.Vary = 'Accept-Encoding';
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    await opened.handle.close();
    response.end();
    return;
  }
  await send(opened, response);
}

// The file in chunks through one buffer, each read once the socket has
// taken the one before: a connection holds one chunk, whatever the file's
// size and however slowly it is read, and nothing is left for the garbage
// collector to gather. A file that shrank meanwhile cuts the connection, its
// length having been promised.
const CHUNK = 16 * 1024;
async function send({ handle, size }, response) {
  const closed = new Promise((done) => response.once('close', () => done(false)));
  try {
    const buffer = Buffer.allocUnsafe(Math.max(1, Math.min(CHUNK, size)));
    for (let position = 0; position < size;) {
      const { bytesRead } = await handle.read(buffer, 0, Math.min(buffer.length, size - position), position);
      if (bytesRead === 0) {
        response.destroy();
        return;
      }
      position += bytesRead;
      const written = new Promise((done) => {
        response.write(buffer.subarray(0, bytesRead), (error) => done(!error));
      });
      if (!(await Promise.race([written, closed]))) return;
    }
    response.end();
  } finally {
    await handle.close();
  }
}

export async function serve(folder, port = 0) {
  const root = resolve(folder);
  let realRoot;
  try {
    realRoot = await realpath(root);
  } catch (error) {
    throw Object.assign(new Error(`${folder} cannot be read (${error.code})`), { code: 'EFOLDER' });
  }
  const common = commonHeaders(await readInlineHashes(realRoot));
  const site = { root, realRoot, common };
  const server = createServer((request, response) => {
    handle(site, request, response).catch(() => {
      if (!response.headersSent) answer(response, common, 500);
      else response.destroy();
    });
  });
  // A request the HTTP parser cannot read: 400, and the connection closed.
  // What the client still sends is read and dropped for a while, since a
  // socket closed with bytes unread is reset, which can throw the answer
  // away before the client reads it.
  server.on('clientError', (error, socket) => {
    if (!socket.writable || socket.writableEnded) {
      socket.destroy();
      return;
    }
    socket.end(unreadable(common));
    socket.on('data', () => {}).on('end', () => socket.destroy());
    socket.resume();
    setTimeout(() => socket.destroy(), 5000).unref();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', fail);
      done(server);
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const number = Number(port || 8080);
  if (!Number.isInteger(number) || number < 0 || number > 65535) {
    console.error(`serve.mjs: ${port} is not a port number (0-65535)`);
    process.exit(2);
  }
  try {
    const server = await serve(folder, number);
    console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
  } catch (error) {
    if (error.code === 'EFOLDER') {
      console.error(`serve.mjs: ${error.message}`);
      process.exit(1);
    }
    const reason = error.code === 'EADDRINUSE' ? 'is already in use' : `cannot be used (${error.code || error.message})`;
    console.error(`serve.mjs: port ${number} on 127.0.0.1 ${reason}`);
    process.exit(1);
  }
}
