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

  const abort = (what) => { for (const watcher of abortWatchers) watcher(what); };

  // The module is fetched and compiled from here on, while the rest of the
  // page is read and laid out, rather than once savings.js runs.
  const compiled = WebAssembly.compileStreaming(fetch('savings.wasm'));

  window.Module = {
    printErr(words) { console.warn(words); },
    onAbort: abort,
    onRuntimeInitialized() { resolveReady(window.Module); },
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

  // After one visit the page and the program come from the service worker's
  // cache, with or without a network. It is registered once the program
  // runs, so that what it fetches for its cache does not delay the first
  // frame.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    ready.then(() => setTimeout(() => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));
    }));
  }

  return {
    // Resolves with the module once it runs; its functions can then be called.
    ready,
    // Calls `watcher(what)` when the module stops on an error.
    onAbort(watcher) { abortWatchers.push(watcher); },
  };
})();
