// The page's common part: the screen's WebAssembly module (savings.js and
// savings.wasm), the moment the rest of the page is shown, and the service
// worker. The build writes this script into the page's head, so that it
// runs before the rest of the page is parsed and holds what is typed from
// the first moment. The page arrives with the main menu drawn in it; the
// screen's script and the module are fetched once that is painted, so that
// none of their work comes before.
// screen.js, the program's screen, runs after this one: it sets
// Module.page, the interface the program calls, holds what is typed until
// the program runs, and says when the program's first frame is painted. The
// planner beside the screen (its form, in a template until then, planner.js
// and planner.css) comes once that frame is painted and fetches a module of
// its own.
'use strict';

window.SavingsPage = (function () {
  const abortWatchers = [];
  let shown = false;
  let compiled = null;

  const abort = (what) => { for (const watcher of abortWatchers) watcher(what); };

  // inOrder: run after the scripts added before it with inOrder, not as
  // soon as it has come.
  function addScript(source, inOrder = false) {
    const script = document.createElement('script');
    script.src = source;
    script.async = !inOrder;
    document.body.appendChild(script);
  }

  // The program's module, fetched and started once.
  let started = false;
  function startProgram() {
    if (started) return;
    started = true;
    compiled = WebAssembly.compileStreaming(fetch('savings.wasm'));
    addScript('savings.js');
  }

  // A key held for the program before it runs: all but the browser's own
  // (with the meta key, F11, F12), lone modifiers and an input method's.
  function heldKey(event) {
    return !event.metaKey && !event.isComposing && event.keyCode !== 229 &&
           !['F11', 'F12', 'Shift', 'Control', 'Alt', 'AltGraph'].includes(event.key);
  }

  // Until the screen's script runs, which comes once the page as it came
  // (the menu drawn in it) is parsed and painted, what would reach it is
  // held here in order: the keys, the text pasted, the buttons pressed.
  const held = [];
  const holders = {
    keydown(event) {
      if (!heldKey(event)) return;
      event.preventDefault();
      held.push(event);
    },
    paste(event) {
      event.preventDefault();
      held.push({ pasted: event.clipboardData.getData('text/plain') });
    },
    click(event) {
      const button = event.target.closest?.('button');
      if (button) held.push(button);
    },
  };
  for (const [type, holder] of Object.entries(holders)) document.addEventListener(type, holder, true);
  let screenAdded = false;
  function addScreen() {
    if (screenAdded) return;
    screenAdded = true;
    addScript('screen.js');
  }
  // The screen's script, which takes the page's elements, comes once they
  // are all there and the page has been painted (or at once when it is not
  // shown); the tools and the field that receives the keys are laid out
  // from then on (page.css), so that the first frame holds the picture
  // alone, and the field takes the focus unless something else has it.
  // Once only: the page's first hiding calls this too, however late.
  function painted() {
    if (document.body.dataset.painted !== undefined) return;
    document.body.dataset.painted = '';
    const active = document.activeElement;
    if (!active || active === document.body) document.getElementById('keys').focus({ preventScroll: true });
    addScreen();
  }
  function whenParsed() {
    if (document.hidden) painted();
    else requestAnimationFrame(() => setTimeout(painted));
    document.addEventListener('visibilitychange', painted, { once: true });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', whenParsed, { once: true });
  else whenParsed();

  // After one visit the page and the program come from the service worker's
  // cache, with or without a network. It is registered once the program
  // runs, so that what it fetches for its cache does not delay the first
  // frame.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator && window.isSecureContext)) return;
    setTimeout(() => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));
    });
  }

  window.Module = {
    printErr(words) { console.warn(words); },
    onAbort: abort,
    onRuntimeInitialized: registerServiceWorker,
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
        receive(instance, module);
      })).catch((error) => {
        console.warn(error);
        abort(String(error));
      });
      return {};  // the exports come through receive
    },
  };

  return {
    heldKey,
    // The screen takes over: what was held until now, in order (keydown
    // events, { pasted } texts, buttons), and the program starts.
    takeHeld() {
      for (const [type, holder] of Object.entries(holders)) document.removeEventListener(type, holder, true);
      return held.splice(0);
    },
    startProgram,
    // Calls `watcher(what)` when the module stops on an error.
    onAbort(watcher) { abortWatchers.push(watcher); },
    // The screen's word that the rest of the page is shown: the parts that
    // nothing before the first frame needs are fetched from here on.
    shown() {
      if (shown) return;
      shown = true;
      // The planner beside the screen: its form, style, script and module
      // come after the program's first frame, so that none of them delay
      // it. The section is shown and its script runs once the style is in
      // place (or has failed).
      const later = document.getElementById('planner-later');
      later.replaceWith(later.content);
      const style = document.createElement('link');
      style.rel = 'stylesheet';
      style.href = 'planner.css';
      style.onload = style.onerror = () => {
        document.body.dataset.plannerStyled = '';
        addScript('plan_address.js', true);
        addScript('planner.js', true);
      };
      document.head.appendChild(style);
    },
  };
})();
