// The page's common part: the one WebAssembly module (savings.js and
// savings.wasm) that the parts of the page share, and the service worker.
// Each part is a script of its own, loaded after this one and before
// savings.js: screen.js, the program's screen, sets Module.page, the
// interface the program calls; another part (a form beside the screen)
// calls the module's exported functions once SavingsPage.ready resolves.
'use strict';

window.SavingsPage = (function () {
  const abortWatchers = [];
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  window.Module = {
    printErr(words) { console.warn(words); },
    onAbort(what) { for (const watcher of abortWatchers) watcher(what); },
    onRuntimeInitialized() { resolveReady(window.Module); },
  };

  // After one visit the page and the program come from the service worker's
  // cache, with or without a network.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));
  }

  return {
    // Resolves with the module once it runs; its functions can then be called.
    ready,
    // Calls `watcher(what)` when the module stops on an error.
    onAbort(watcher) { abortWatchers.push(watcher); },
  };
})();
