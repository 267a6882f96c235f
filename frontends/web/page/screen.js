// The program's screen on the page: draws the program's picture on the
// canvas, passes keys, typed and pasted text to it, sounds the bell, and
// offers a new run after each end. Around the picture: the key pad for
// touch, the screen's text for screen readers with a live region, copy and
// paste. The program (savings.js) calls Module.page; the page calls the
// program through the functions it hands to connect(). The key handling is
// in three places: this file takes the events, web/main.cpp passes them on,
// and web/dom_keys.cpp says which keys they are. One part of the page
// beside others (page.js).
'use strict';

(function () {
  const WIDTH = 640, HEIGHT = 400, CELL_WIDTH = 8, CELL_HEIGHT = 16, ROWS = 25;
  // Characters handed over per paste: more than one entry holds (255 bytes),
  // so that the program, not the page, decides where a long line is cut.
  const PASTE_CODE_POINTS = 300;
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d', { alpha: false });
  const screen = document.getElementById('screen');
  const keys = document.getElementById('keys');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const restart = document.getElementById('restart');
  const confirmation = document.getElementById('confirmation');
  const keypad = document.getElementById('keypad');
  const keypadToggle = document.querySelector('[data-action="keypad"]');
  const screenText = document.getElementById('screen-text');
  const announcement = document.getElementById('announcement');
  const image = context.createImageData(WIDTH, HEIGHT);
  const coarse = window.matchMedia('(pointer: coarse)');

  let program = null;    // { keyDown(key, modifiers) -> bool, text(string), paste(string) }
  let waiter = null;     // resolves the program's wait for input
  let restarter = null;  // resolves the wait on the end notice
  let audio = null;
  let scale = 1;
  let cursor = { row: 1, column: 1 };
  let text = '';         // the screen's 25 rows, as the program last showed them

  // The page comes with the main menu's rows in the mirror (and its picture
  // over the canvas), drawn at build time by the program itself.
  const rows = [...screenText.children];
  while (rows.length < ROWS) rows.push(screenText.appendChild(document.createElement('div')));

  // What is typed, tapped or pasted before the program runs, in order: the
  // menu is on the page before then, and nothing typed on it is lost.
  const early = [];
  function toProgram(deliver) {
    if (program && !early.length) deliver(program);
    else early.push(deliver);
  }

  // Whole-number scaling in device pixels, 16:10 kept, in the room the tools
  // and the key pad leave; where the picture does not fit at one
  // CSS pixel a pixel (a phone), it fits the room at whatever scale that takes.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const main = document.querySelector('main');
    // The legend may go below the fold: it is read, not used while typing.
    const legend = document.getElementById('legend');
    const others = main.offsetHeight - screen.offsetHeight - legend.offsetHeight - 8;
    const width = document.documentElement.clientWidth - 16;
    const height = Math.max(HEIGHT / 4, document.documentElement.clientHeight - others);
    const fits = Math.min(width / WIDTH, height / HEIGHT);
    scale = fits < 1 ? fits : Math.floor(fits * ratio) / ratio;
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
    placeKeys();
  }

  // The field's caret at the program's cursor.
  function placeKeys() {
    keys.style.paddingLeft = (cursor.column - 1) * CELL_WIDTH * scale + 'px';
    keys.style.paddingTop = (cursor.row - 1) * CELL_HEIGHT * scale + 'px';
  }

  // The bell: a short quiet tone. Browsers allow sound only after a gesture,
  // so the audio context is made at the first key or click.
  function unlockAudio() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
  }

  function beep() {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 2000;
    gain.gain.value = 0.05;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.08);
  }

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0);
  }

  // While the end notice shows, Enter or the space bar starts a new run.
  function restartKey(key) {
    if (key !== 'Enter' && key !== ' ') return false;
    startAgain();
    return true;
  }

  function onKeyDown(event) {
    unlockAudio();
    if (restarter) {
      if (restartKey(event.key)) event.preventDefault();
      return;
    }
    // While an input method composes, its keys are its own.
    if (event.isComposing || event.keyCode === 229) return;
    if (program) {
      if (program.keyDown(event.key, modifiers(event))) event.preventDefault();
      return;
    }
    // Before the program runs, the keys page.js holds are held for it, taken
    // as the pad's keys are.
    if (!SavingsPage.heldKey(event)) return;
    event.preventDefault();
    const key = event.key, held = modifiers(event);
    toProgram((p) => { if (!p.keyDown(key, held) && [...key].length === 1 && !(held & 6)) p.text(key); });
  }

  // A key of the pad, the same way as from the keyboard: the named key first,
  // and a key that names no key of the program arrives as its character, as
  // the text field passes a typed one on.
  function press(key) {
    unlockAudio();
    if (restarter) {
      restartKey(key);
      return;
    }
    toProgram((p) => { if (!p.keyDown(key, 0) && [...key].length === 1) p.text(key); });
  }

  // Typed characters, the input method's among them, arrive as the field's
  // text, passed on whole.
  function takeText() {
    const typed = keys.value;
    keys.value = '';
    if (restarter || typed === '') return;
    toProgram((p) => p.text(typed));
  }

  function paste(pasted) {
    if (restarter || !pasted) return;
    const cut = [...pasted.slice(0, PASTE_CODE_POINTS * 2)].slice(0, PASTE_CODE_POINTS).join('');
    toProgram((p) => p.paste(cut));
  }

  function say(words) {
    // A new node each time, so that the same words said twice are heard twice.
    const line = document.createElement('p');
    line.textContent = words;
    announcement.replaceChildren(line);
  }

  // What a tool did, in both languages: shown for a moment over the foot of
  // the picture, and said by the live region.
  let confirmationTimer = 0;
  function confirm(japanese, english) {
    confirmation.replaceChildren(japanese, ' / ', Object.assign(document.createElement('span'),
                                                                { lang: 'en', textContent: english }));
    confirmation.hidden = false;
    clearTimeout(confirmationTimer);
    confirmationTimer = setTimeout(() => { confirmation.hidden = true; }, 2500);
    say(`${japanese} / ${english}`);
  }

  async function copy() {
    try {
      await navigator.clipboard.writeText(text);
      confirm('画面の文字をコピーしました', 'Copied the screen\'s text');
    } catch {
      confirm('コピーできませんでした', 'Could not copy');
    }
  }

  async function pasteClipboard() {
    try {
      paste(await navigator.clipboard.readText());
    } catch {
      confirm('貼り付けできませんでした', 'Could not paste');
    }
  }

  // Where the primary pointer is coarse the pad shows from the start, and
  // the field asks for no on-screen keyboard of the device's own: a tap on
  // the pad or the picture does not open it. The system-keyboard button does.
  function showKeypad(shown) {
    keypad.hidden = !shown;
    keypadToggle.setAttribute('aria-pressed', String(shown));
    fit();
  }

  // Until the program's first frame is on the screen, the picture is fitted
  // just before the browser lays the page out for a frame (reading sizes
  // earlier would lay it out once more, synchronously); the same size either
  // way.
  let fitQueued = false;
  function fitBeforeFrame() {
    if (fitQueued) return;
    fitQueued = true;
    requestAnimationFrame(() => {
      fitQueued = false;
      fit();
    });
  }

  // The field is focused anew, so that the device opens its keyboard for it.
  function openSystemKeyboard() {
    keys.blur();
    keys.inputMode = 'text';
    keys.focus({ preventScroll: true });
  }

  const actions = {
    keypad: () => showKeypad(keypad.hidden),
    'system-keyboard': openSystemKeyboard,
    copy,
    paste: pasteClipboard,
  };

  function startAgain() {
    if (!restarter) return;
    const resolve = restarter;
    restarter = null;
    resolve();
  }

  keys.addEventListener('keydown', onKeyDown);
  keys.addEventListener('input', (event) => { if (!event.isComposing) takeText(); });
  keys.addEventListener('compositionend', takeText);
  keys.addEventListener('paste', (event) => {
    event.preventDefault();
    paste(event.clipboardData.getData('text/plain'));
  });
  keys.addEventListener('blur', () => { if (coarse.matches) keys.inputMode = 'none'; });
  // A press on the picture or a button leaves the keys with the field, and
  // the field's own on-screen keyboard closed where it is not asked for.
  document.addEventListener('pointerdown', (event) => {
    unlockAudio();
    if (event.target === restart || !event.target.closest('#screen, button')) return;
    event.preventDefault();
    keys.focus({ preventScroll: true });
  });
  document.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    if (button.dataset.key !== undefined) press(button.dataset.key);
    else if (actions[button.dataset.action]) actions[button.dataset.action]();
  });
  restart.addEventListener('click', () => { startAgain(); keys.focus(); });
  // Back in the window, the keys return to the field, unless another part of
  // the page (the planner's form) had the focus.
  window.addEventListener('focus', () => {
    const had = document.activeElement;
    if (!had || had === document.body || had === keys) keys.focus({ preventScroll: true });
  });
  window.addEventListener('resize', fit);
  document.getElementById('legend').addEventListener('toggle', fit);

  // The notice over the picture, in Japanese and in English.
  function showNotice(japanese, english, withButton) {
    noticeText.replaceChildren(Object.assign(document.createElement('span'), { textContent: japanese }),
                               ' ', Object.assign(document.createElement('span'),
                                                  { lang: 'en', textContent: english }));
    restart.hidden = !withButton;
    notice.hidden = false;
  }

  function showText(screenRows) {
    text = screenRows;
    const lines = screenRows.split('\n');
    for (let i = 0; i < ROWS; ++i) {
      const line = lines[i] || '';
      if (rows[i].textContent !== line) rows[i].textContent = line;
    }
  }

  window.Module.page = {
    bells: 0,
    connect(api) { program = api; },
    show(rgba, row, column, screenRows, said) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      cursor = { row, column };  // the cell the cursor is shown in
      placeKeys();
      showText(screenRows);
      if (said) say(said);
      document.body.dataset.frames = String(Number(document.body.dataset.frames || 0) + 1);
      if (document.body.dataset.frames === '1') requestAnimationFrame(() => requestAnimationFrame(revealRest));
    },
    // True while the program waits with no key left to take.
    waiting: false,
    nextInput() {
      this.waiting = true;
      return new Promise((resolve) => { waiter = resolve; });
    },
    wake() {
      this.waiting = false;
      if (!waiter) return;
      const resolve = waiter;
      waiter = null;
      resolve();
    },
    bell() {
      this.bells += 1;
      beep();
    },
    // The rest of the font, for the first character that needs it.
    async fetchGlyphs() {
      const response = await fetch('glyphs.bin');
      if (!response.ok) throw new Error(`glyphs.bin: ${response.status}`);
      return response.arrayBuffer();
    },
    started() {
      // What came before the start, given to the program now in order.
      for (const deliver of early.splice(0)) deliver(program);
      notice.hidden = true;
      document.body.dataset.state = 'running';
      fitBeforeFrame();
      keys.focus({ preventScroll: true });
    },
    ended() {
      this.waiting = false;
      document.body.dataset.state = 'ended';
      showNotice('プログラムは終了しました。', 'The program has ended.', true);
      return new Promise((resolve) => { restarter = resolve; });
    },
  };
  // The legend and the planner (page.css) are laid out in the browser's
  // frame after the one that paints the program's first frame, or once the
  // program has stopped.
  function revealRest() {
    document.body.dataset.shown = '';
    fit();
    SavingsPage.shown();
  }

  SavingsPage.onAbort((what) => {
    revealRest();
    document.body.dataset.state = 'failed';
    showNotice('エラーのため停止しました: ' + what, 'Stopped by an error: ' + what, false);
  });

  // The field comes focused with no on-screen keyboard of the device's own,
  // so that none opens before this script runs; a fine pointer types into
  // it as into any field.
  keys.inputMode = coarse.matches ? 'none' : 'text';
  keypad.hidden = !coarse.matches;
  keypadToggle.setAttribute('aria-pressed', String(coarse.matches));
  fitBeforeFrame();
  keys.focus({ preventScroll: true });
  // What came before this script ran: held by page.js, and characters an
  // input method put into the field (focused once the page is painted).
  for (const early of SavingsPage.takeHeld()) {
    if (early instanceof KeyboardEvent) onKeyDown(early);
    else if (early.pasted !== undefined) paste(early.pasted);
    else early.click();
  }
  takeText();
  SavingsPage.startProgram();
})();
