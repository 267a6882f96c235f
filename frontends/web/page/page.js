// The page's common part: the screen's WebAssembly module (savings.js and
// savings.wasm), the moment the rest of the page is shown, and the service
// worker. The page arrives with the main menu drawn in it; the module is
// fetched once that is painted, so that none of its work comes before.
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

  function addScript(source) {
    const script = document.createElement('script');
    script.src = source;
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
    // The screen's word that it is ready for the program: the program starts
    // once the page as it came (the menu drawn in it) is painted, a task
    // after the browser's next frame; in a tab out of sight, which draws no
    // frames, at once.
    startAfterPaint() {
      if (document.hidden) startProgram();
      else requestAnimationFrame(() => setTimeout(startProgram));
      document.addEventListener('visibilitychange', startProgram, { once: true });
    },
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
        addScript('planner.js');
      };
      document.head.appendChild(style);
    },
  };
})();
