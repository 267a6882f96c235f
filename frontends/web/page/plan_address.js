// The planner's share address, #plan=SOLVE&principal=1,000,000&...&begin:
// read into the form's fields and written from them. A plain script of its
// own, window.SavingsPlanAddress, so that node can run the page's own code
// too (the address's fuzz test).
'use strict';

(function (root) {
  const FIELDS = ['principal', 'deposit', 'rate', 'years', 'final', 'per_year', 'tax'];
  const SOLVES = ['final', 'principal', 'deposit', 'rate', 'years'];
  const PREFIX = '#plan=';

  // A lone surrogate (a pasted broken text) is written as U+FFFD, as the
  // browser writes it into an address, rather than stopping the writing.
  const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
  function encode(text) {
    return encodeURIComponent(text.replace(LONE_SURROGATE, '\uFFFD')).replace(/%2C/g, ',');
  }

  // { solve, fields, begin } from an address's fragment, null when it holds
  // no plan. solve is null when the address names none that is known; a
  // field the address leaves out is empty (periods a year: 1); a part with
  // a broken escape is left out.
  function read(hash) {
    if (!hash.startsWith(PREFIX)) return null;
    const [solve, ...parts] = hash.slice(PREFIX.length).split('&');
    const given = new Map();
    for (const part of parts) {
      const at = part.indexOf('=');
      try {
        given.set(at < 0 ? part : part.slice(0, at), at < 0 ? '' : decodeURIComponent(part.slice(at + 1)));
      } catch {
        // A broken escape: the part is left out.
      }
    }
    const fields = {};
    for (const name of FIELDS) fields[name] = given.get(name) ?? (name === 'per_year' ? '1' : '');
    return { solve: SOLVES.includes(solve) ? solve : null, fields, begin: given.has('begin') };
  }

  // Trimmed as the planner's reader trims a field (spaces and tabs only), so
  // that the address holds what the planner read: a full-width or
  // no-break space is kept, and refused again when the address is opened.
  const trim = (text) => text.replace(/^[ \t]+|[ \t]+$/g, '');

  // The fragment for { solve, fields, begin }: the solved field and empty
  // ones left out, the others trimmed.
  function write(plan) {
    const parts = [plan.solve];
    for (const name of FIELDS) {
      const value = trim(plan.fields[name]);
      if (value !== '' && name !== plan.solve) parts.push(`${name}=${encode(value)}`);
    }
    if (plan.begin) parts.push('begin');
    return PREFIX + parts.join('&');
  }

  root.SavingsPlanAddress = Object.freeze({ FIELDS, SOLVES, read, write });
})(this);
