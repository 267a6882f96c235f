// The savings planner beside the screen: a form whose texts go to the
// planner's own WebAssembly module as they are typed, and what it sends back
// put on the page: the answer in the command line's words with the solved value in
// data-value as `savings plan --json` writes it, a refused field's reason
// beside it, the chart, the year table, its CSV, the address to share and
// the command line to copy. Nothing here computes a plan: frontends/web/
// planner.cpp reads, solves and words it with the command line's own code.
// The language follows the planner's switch, the browser's by default.
'use strict';

(function () {
  const address = window.SavingsPlanAddress;
  const { FIELDS, SOLVES } = address;
  const WORDS = {
    ja: {
      heading: '積立の計画', 'solve-for': '求めるもの', given: 'わかっていること',
      final: '最終金額', principal: '元金', deposit: '毎年の積立額', rate: '年利率', years: '年数',
      'principal-label': '元金 (円)', 'deposit-unit': ' (円、引き出しはマイナス)',
      per_year: '1 年の回数', tax: '税率',
      'rate-label': '年利率 (%)', 'years-label': '年数', 'final-label': '最終金額 (円)',
      periods: '積立と複利の回数', yearly: '年 1 回', 'half-yearly': '半年ごと', monthly: '毎月',
      other: 'その他', 'per-year-label': '1 年の回数', begin: '各期の初めに積み立てる',
      'tax-legend': '税金', 'tax-japan': '利子から 20.315 % 源泉徴収',
      'tax-label': '利子から差し引く税率 (%)',
      share: 'アドレスを共有', 'copy-command': 'コマンドをコピー', 'download-csv': 'CSV をダウンロード',
      'chart-heading': '毎年末の残高', 'table-caption': '年ごとの表',
      missing: (name) => `${name}を入れてください`,
      refused: (name) => `${name}を直してください`,
      loading: '計算の準備中…', stopped: 'エラーのため計算できません。ページを読み込み直してください',
      'too-many': (years) => `表とグラフは ${years} 年までです`,
      shared: 'アドレスをコピーしました', copied: 'コマンドをコピーしました',
      'not-copied': 'コピーできませんでした', 'no-command': 'まだ答えがありません',
      downloaded: 'CSV をダウンロードしました',
    },
    en: {
      heading: 'Savings planner', 'solve-for': 'Solve for', given: 'What you know',
      final: 'Final amount', principal: 'Principal', deposit: 'Deposit each year', rate: 'Rate',
      years: 'Years', per_year: 'Periods a year', tax: 'Tax', 'principal-label': 'Principal (yen)',
      'deposit-unit': ' (yen, negative to withdraw)',
      'rate-label': 'Rate (% a year)', 'years-label': 'Years', 'final-label': 'Final amount (yen)',
      periods: 'Deposits and compounding', yearly: 'Yearly', 'half-yearly': 'Half-yearly',
      monthly: 'Monthly', other: 'Other', 'per-year-label': 'Periods a year',
      begin: 'Deposits at the start of each period', 'tax-legend': 'Tax',
      'tax-japan': '20.315 % withheld from interest', 'tax-label': 'Tax withheld from interest (%)',
      share: 'Share the address', 'copy-command': 'Copy the command', 'download-csv': 'Download CSV',
      'chart-heading': 'Balance at the end of each year', 'table-caption': 'Year by year',
      missing: (name) => `Enter the ${name.toLowerCase()}`,
      refused: (name) => `Correct the ${name.toLowerCase()}`,
      loading: 'Getting the calculator ready…',
      stopped: 'The calculator stopped on an error: reload the page',
      'too-many': (years) => `The table and chart show up to ${years} years`,
      shared: 'Address copied', copied: 'Command copied', 'not-copied': 'Could not copy',
      'no-command': 'No answer yet', downloaded: 'CSV downloaded',
    },
  };
  const JAPAN_TAX = '20.315';

  const section = document.getElementById('planner-section');
  const form = document.getElementById('planner');
  const result = document.getElementById('plan-result');
  const notice = document.getElementById('plan-notice');
  const chart = document.getElementById('plan-chart');
  const table = document.getElementById('plan-table');
  const tableBox = document.getElementById('plan-table-box');
  const taxJapan = document.getElementById('plan-tax-japan');
  const field = (name) => form.querySelector(`[data-field="${name}"]`);

  let language = (navigator.language || '').toLowerCase().startsWith('ja') ? 'ja' : 'en';
  // Once the module runs: { answer(request) -> object, the answer without
  // its pictures; pictures() -> { table, svg } and csv() -> text or null, of
  // the plan last answered }.
  let planner = null;
  let reply = null;        // the last reply
  let scheduled = false;
  // The address holds the plan once there is one: opened with it, or typed.
  let planned = false;

  const words = () => WORDS[language];

  function solveFor() { return form.querySelector('[data-solve]:checked').value; }

  // The form as the module reads it.
  function request() {
    const fields = {};
    for (const name of FIELDS) fields[name] = field(name).value;
    return { solve: solveFor(), fields, begin: field('begin').checked, language };
  }

  // --- The address: #plan=SOLVE&principal=1,000,000&...&begin (plan_address.js)

  function fragment() {
    const fields = {};
    for (const name of FIELDS) fields[name] = field(name).value;
    return address.write({ solve: solveFor(), fields, begin: field('begin').checked });
  }

  // Fills the form from the address; false when it holds no plan.
  function fillFromAddress() {
    const plan = address.read(location.hash);
    if (plan === null) return false;
    if (plan.solve !== null) form.querySelector(`[data-solve="${plan.solve}"]`).checked = true;
    for (const name of FIELDS) field(name).value = plan.fields[name];
    field('begin').checked = plan.begin;
    showPeriodChoice();
    showTaxChoice();
    return true;
  }

  // --- The form's own links between its fields ---------------------------

  function showPeriodChoice() {
    const value = field('per_year').value.trim();
    const choice = form.querySelector(`[name="period"][value="${['1', '2', '12'].includes(value) ? value : 'other'}"]`);
    choice.checked = true;
  }

  function showTaxChoice() { taxJapan.checked = field('tax').value.trim() === JAPAN_TAX; }

  // A plain decimal the planner reads back as the same double: the reply's
  // value as it is, or without its exponent ("1e-7" is no plain decimal).
  function plainDecimal(text) {
    if (!/e/i.test(text)) return text;
    return Number(text).toLocaleString('en-US', { useGrouping: false, maximumSignificantDigits: 17 });
  }

  // Switching what is solved for: the field solved until now gets the value
  // just computed, so that the new plan starts from the answer on the page
  // (an empty field would count as 0, or be asked for).
  function keepSolvedValue(previous) {
    if (scheduled || !reply || reply.status !== 'answer' || reply.solved !== previous) return;
    field(previous).value = plainDecimal(reply.value);
  }

  // A field left empty is marked, so that the printed sheet leaves its
  // label out.
  function showEmptyFields() {
    for (const name of FIELDS) {
      field(name).closest('.plan-field').classList.toggle('plan-empty', field(name).value.trim() === '');
    }
  }

  // The solved field is not asked for: its row is disabled and says so.
  function showSolvedRow() {
    for (const name of SOLVES) {
      const input = field(name);
      const solved = name === solveFor();
      input.disabled = solved;
      input.closest('.plan-field').classList.toggle('plan-solved', solved);
    }
  }

  // --- Words ------------------------------------------------------------

  // A field's name; the deposit's as the last reply names it by its period
  // ("毎月の積立額", "Deposit each month"), the module's one rule for it.
  function nameOf(name) {
    return name === 'deposit' && reply && reply.deposit ? reply.deposit : words()[name];
  }

  function showDepositName() {
    for (const element of section.querySelectorAll('[data-words="deposit"]')) setText(element, nameOf('deposit'));
    setText(form.querySelector('label[for="plan-deposit"]'), nameOf('deposit') + words()['deposit-unit']);
  }

  function showLanguage() {
    section.lang = language;
    for (const element of section.querySelectorAll('[data-words]')) {
      element.textContent = words()[element.dataset.words];
    }
    showDepositName();
    for (const button of section.querySelectorAll('[data-language]')) {
      button.setAttribute('aria-pressed', String(button.dataset.language === language));
    }
    if (noticeWords) say(noticeWords);
  }

  // The notice's words by their name, so that a switch of language says
  // the last one again in the new language.
  let noticeWords = null;

  function say(name) {
    noticeWords = name;
    // A new node each time, so that the same words twice are said twice.
    const line = document.createElement('span');
    line.textContent = words()[name];
    notice.replaceChildren(line);
  }

  // --- The reply on the page --------------------------------------------

  function lines(texts) {
    return texts.map((text) => Object.assign(document.createElement('span'), { className: 'plan-line', textContent: text }));
  }

  // The answer's words; the live region is touched only when they change,
  // so that it speaks once for each new answer.
  function showResult(texts, value, all) {
    const joined = texts.join('\n');
    if (result.dataset.said !== joined) {
      result.replaceChildren(...lines(texts));
      result.dataset.said = joined;
    }
    if (value === undefined) result.removeAttribute('data-value');
    else result.dataset.value = value;
    if (all === undefined) result.removeAttribute('data-all');
    else result.dataset.all = all.join(' ');
    result.dataset.status = reply ? reply.status : 'loading';
  }

  // Each text and attribute set only when it changes: a text set anew is
  // laid out anew even when it is the same.
  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  function showRefusal(name, message) {
    for (const other of FIELDS) {
      const refused = other === name;
      setText(document.getElementById(`plan-${other}-why`), refused ? message : '');
      if (field(other).getAttribute('aria-invalid') !== String(refused)) {
        field(other).setAttribute('aria-invalid', String(refused));
      }
    }
  }

  function showTable(cells) {
    const [head, body] = [table.tHead, table.tBodies[0]];
    // Without rows, no caption either (alone, it took the empty table's
    // width: a character a line).
    tableBox.hidden = !cells;
    if (!cells) {
      head.replaceChildren();
      body.replaceChildren();
      return;
    }
    const headRow = document.createElement('tr');
    for (const text of cells.head) {
      headRow.appendChild(Object.assign(document.createElement('th'), { scope: 'col', textContent: text }));
    }
    head.replaceChildren(headRow);
    body.replaceChildren(...cells.rows.map((row) => {
      const line = document.createElement('tr');
      row.forEach((text, column) => {
        const cell = document.createElement(column === 0 ? 'th' : 'td');
        if (column === 0) cell.scope = 'row';
        cell.textContent = text;
        line.appendChild(cell);
      });
      return line;
    }));
  }

  // The module's SVG, read as an SVG document (not as HTML), put in place;
  // the same picture again is left as it is.
  let chartShown = null;
  function showChart(svg) {
    if (svg === chartShown) return;
    chartShown = svg ?? null;
    if (!svg) {
      chart.replaceChildren();
      return;
    }
    const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    chart.replaceChildren(document.importNode(picture, true));
  }

  function show() {
    if (!planner) {
      if (result.dataset.status !== 'stopped') showResult([words().loading]);
      return;
    }
    const asked = request();
    reply = planner.answer(asked);
    reply.solved = asked.solve;
    const answered = reply.status === 'answer';
    showRefusal(reply.status === 'refused' ? reply.field : null, reply.message);
    showDepositName();
    if (reply.status === 'missing') {
      showResult([words().missing(nameOf(reply.field === 'solve' ? 'solve-for' : reply.field))]);
    } else if (reply.status === 'refused') {
      showResult([words().refused(nameOf(reply.field)) + ': ' + reply.message]);
    } else {
      const extra = answered && !reply.pictures ? [words()['too-many'](reply.years_shown)] : [];
      showResult([...reply.lines, ...extra], answered ? reply.value : undefined, reply.all);
    }
    section.dataset.state = reply.status;
    if (answered && reply.pictures) {
      drawSoon();
    } else {
      showTable(null);
      showChart(null);
      delete section.dataset.drawing;
    }
    if (planned) writeAddressSoon();
  }

  // The table and the chart of the answer, drawn once the answer is
  // painted, in the frame after it: the table lies below the fold, and
  // building both (a row and a bar a year) costs more than the rest of the
  // answer. The section is marked as drawing meanwhile. Keys typed before
  // then are answered first, and the latest answer is drawn.
  let drawDue = false;
  function drawSoon() {
    section.dataset.drawing = '';
    if (drawDue) return;
    drawDue = true;
    setTimeout(draw, 0);
  }

  function draw() {
    drawDue = false;
    if (scheduled || !planner) return;
    const { table: cells, svg } = planner.pictures();
    showTable(cells);
    showChart(svg);
    delete section.dataset.drawing;
  }

  // The address follows the form, written once the answer is painted: it
  // is not seen at once, and writing it costs the browser more than the
  // answer's solve. A share, and the page's going away, write it first.
  let addressDue = false;
  function writeAddress() {
    if (!addressDue) return;
    addressDue = false;
    const written = fragment();
    if (location.hash !== written) history.replaceState(null, '', written);
  }
  function writeAddressSoon() {
    if (addressDue) return;
    addressDue = true;
    setTimeout(writeAddress, 0);
  }
  window.addEventListener('pagehide', writeAddress);

  // The keys typed before the browser's next frame make one computation,
  // run just before that frame is laid out, so that the frame shows the
  // answer to every key in it. A hidden page draws no frames: there it
  // runs as soon as the keys are in. The section is marked as computing
  // meanwhile (a test waits on it).
  function computeDue() {
    if (!scheduled) return;
    scheduled = false;
    show();
    delete section.dataset.computing;
  }

  function schedule() {
    if (scheduled) return;
    scheduled = true;
    section.dataset.computing = '';
    if (document.visibilityState === 'hidden') setTimeout(computeDue, 0);
    else requestAnimationFrame(computeDue);
  }
  // A page hidden while its frame is awaited computes without it.
  document.addEventListener('visibilitychange', () => {
    if (scheduled && document.visibilityState === 'hidden') setTimeout(computeDue, 0);
  });

  // --- The buttons ------------------------------------------------------

  async function copyText(text, done) {
    try {
      await navigator.clipboard.writeText(text);
      say(done);
    } catch {
      say('not-copied');
    }
  }

  async function share() {
    writeAddress();
    const address = location.href.split('#')[0] + fragment();
    if (navigator.share) {
      try {
        await navigator.share({ title: words().heading, url: address });
        return;
      } catch (error) {
        if (error.name === 'AbortError') return;
      }
    }
    await copyText(address, 'shared');
  }

  function copyCommand() {
    if (!reply || !reply.command) {
      say('no-command');
      return;
    }
    copyText(reply.command, 'copied');
  }

  function downloadCsv() {
    const csv = planner ? planner.csv() : null;
    if (!csv) {
      say('no-command');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
    link.download = `savings-plan-${solveFor()}.csv`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
    say('downloaded');
  }

  const actions = { share, 'copy-command': copyCommand, 'download-csv': downloadCsv };

  // --- Events -----------------------------------------------------------

  form.addEventListener('submit', (event) => event.preventDefault());
  form.addEventListener('input', (event) => {
    const target = event.target;
    if (target.name === 'period') {
      if (target.value !== 'other') field('per_year').value = target.value;
      else field('per_year').focus();
    } else if (target === taxJapan) {
      field('tax').value = taxJapan.checked ? JAPAN_TAX : '';
    } else if (target === field('per_year')) {
      showPeriodChoice();
    } else if (target === field('tax')) {
      showTaxChoice();
    } else if (target.name === 'solve') {
      keepSolvedValue(SOLVES.find((name) => field(name).disabled));
      showSolvedRow();
    }
    showEmptyFields();
    planned = true;
    schedule();
  });
  section.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    if (button.dataset.language) {
      language = button.dataset.language;
      showLanguage();
      schedule();
    } else if (actions[button.dataset.action]) {
      actions[button.dataset.action]();
    }
  });
  // The screen takes the keys back on a press anywhere else; not here.
  section.addEventListener('pointerdown', (event) => event.stopPropagation());
  window.addEventListener('hashchange', () => {
    if (location.hash !== fragment() && fillFromAddress()) {
      showSolvedRow();
      showEmptyFields();
      schedule();
    }
  });

  // The planner's own module (planner-module.js and its wasm), fetched as
  // soon as this script runs: the page loads it once the screen's first
  // frame is painted, so that no byte of either comes before the menu.
  function loadModule() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'planner-module.js';
      script.onload = () => resolve(window.createSavingsPlanner({
        printErr(words) { console.warn(words); },
        onAbort: stop,
      }));
      script.onerror = () => reject(new Error('planner-module.js did not load'));
      document.head.appendChild(script);
    });
  }

  async function connect() {
    const [module, catalogue] = await Promise.all([
      loadModule(),
      fetch('planner-ja.json').then((response) => response.text()).catch(() => '{}'),
    ]);
    if (result.dataset.status === 'stopped') return;
    // A text into the module's memory for the length of one call.
    const withText = (text, call) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const pointer = module._malloc(size);
      module.stringToUTF8(text, pointer, size);
      try {
        return call(pointer);
      } finally {
        module._free(pointer);
      }
    };
    withText(catalogue, (pointer) => module._savings_planner_catalogue(pointer));
    // A reply's text read and freed.
    const taken = (pointer) => {
      const text = module.UTF8ToString(pointer);
      module._savings_planner_free(pointer);
      return JSON.parse(text);
    };
    planner = {
      answer: (asked) => taken(withText(JSON.stringify(asked), (text) => module._savings_planner_answer(text))),
      pictures: () => taken(module._savings_planner_pictures()),
      csv: () => taken(module._savings_planner_csv()),
    };
    show();
  }

  // The module stopped on an error, or could not be had: the planner says
  // so and stops.
  function stop(what) {
    if (what !== undefined) console.warn(what);
    planner = null;
    reply = null;
    delete section.dataset.drawing;
    showResult([words().stopped]);
    result.dataset.status = 'stopped';
    section.dataset.state = 'stopped';
  }

  planned = fillFromAddress();
  showLanguage();
  showSolvedRow();
  showEmptyFields();
  show();
  connect().catch(stop);
})();
