// The page's side of the browser build: draws the program's picture on the
// canvas, passes keys and typed text to it, sounds the bell, and offers a
// new run after each end. The program (savings.js) calls Module.page; the
// page calls the program through the functions it hands to connect(). The
// key handling is in three places: this file takes the events, web/main.cpp
// passes them on, and web/dom_keys.cpp says which keys they are.
'use strict';

(function () {
  const WIDTH = 640, HEIGHT = 400, CELL_WIDTH = 8, CELL_HEIGHT = 16;
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d', { alpha: false });
  const keys = document.getElementById('keys');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const restart = document.getElementById('restart');
  const image = context.createImageData(WIDTH, HEIGHT);

  let program = null;    // { keyDown(key, modifiers) -> bool, text(string) }
  let waiter = null;     // resolves the program's wait for input
  let restarter = null;  // resolves the wait on the end notice
  let audio = null;
  let scale = 1;
  let cursor = { row: 1, column: 1 };

  // Whole-number scaling in device pixels, 16:10 kept.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const across = Math.floor(((window.innerWidth - 16) * ratio) / WIDTH);
    const down = Math.floor(((window.innerHeight - 16) * ratio) / HEIGHT);
    scale = Math.max(1, Math.min(across, down)) / ratio;
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
    placeKeys();
  }

  function placeKeys() {
    keys.style.left = (cursor.column - 1) * CELL_WIDTH * scale + 'px';
    keys.style.top = (cursor.row - 1) * CELL_HEIGHT * scale + 'px';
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

  function onKeyDown(event) {
    unlockAudio();
    if (restarter) {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        startAgain();
      }
      return;
    }
    // While an input method composes, its keys are its own.
    if (event.isComposing || event.keyCode === 229 || !program) return;
    if (program.keyDown(event.key, modifiers(event))) event.preventDefault();
  }

  // Typed characters, the input method's among them, arrive as the field's
  // text, passed on whole.
  function takeText() {
    const text = keys.value;
    keys.value = '';
    if (!program || restarter || text === '') return;
    program.text(text);
  }

  function startAgain() {
    if (!restarter) return;
    const resolve = restarter;
    restarter = null;
    resolve();
  }

  keys.addEventListener('keydown', onKeyDown);
  keys.addEventListener('input', (event) => { if (!event.isComposing) takeText(); });
  keys.addEventListener('compositionend', takeText);
  // Every click on the page gives the keys back to the field.
  document.addEventListener('pointerdown', (event) => {
    unlockAudio();
    if (event.target !== restart) {
      event.preventDefault();
      keys.focus();
    }
  });
  restart.addEventListener('click', () => { startAgain(); keys.focus(); });
  window.addEventListener('focus', () => keys.focus());
  window.addEventListener('resize', fit);

  function showNotice(text, withButton) {
    noticeText.textContent = text;
    restart.hidden = !withButton;
    notice.hidden = false;
  }

  window.Module = {
    page: {
      bells: 0,
      connect(api) { program = api; },
      show(rgba, row, column) {
        image.data.set(rgba);
        context.putImageData(image, 0, 0);
        cursor = { row, column };  // the cell the cursor is shown in
        placeKeys();
        document.body.dataset.frames = String(Number(document.body.dataset.frames || 0) + 1);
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
      started() {
        notice.hidden = true;
        document.body.dataset.state = 'running';
        fit();
        keys.focus();
      },
      ended() {
        this.waiting = false;
        document.body.dataset.state = 'ended';
        showNotice('プログラムは終了しました。', true);
        return new Promise((resolve) => { restarter = resolve; });
      },
    },
    printErr(text) { console.warn(text); },
    onAbort(what) {
      document.body.dataset.state = 'failed';
      showNotice('エラーのため停止しました: ' + what, false);
    },
  };

  showNotice('読み込み中…', false);
  fit();
  keys.focus();
})();
