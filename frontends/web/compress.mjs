// Writes FILE.br and FILE.gz beside each FILE given, compressed as well as
// brotli and gzip can, for servers that send a browser the copy it accepts.
// Each copy is written to a temporary name and renamed over, so that a
// server never sends a half-written one. Usage: node compress.mjs FILE...
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

for (const file of process.argv.slice(2)) {
  const data = readFileSync(file);
  const copies = {
    br: brotliCompressSync(data, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: data.length,
      },
    }),
    gz: gzipSync(data, { level: constants.Z_BEST_COMPRESSION }),
  };
  for (const [suffix, bytes] of Object.entries(copies)) {
    writeFileSync(`${file}.${suffix}.tmp`, bytes);
    renameSync(`${file}.${suffix}.tmp`, `${file}.${suffix}`);
  }
}
