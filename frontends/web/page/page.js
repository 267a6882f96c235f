// The page's common part: the screen's WebAssembly module (savings.js and
// savings.wasm), the moment the rest of the page is shown, and the service
// worker. screen.js, the program's screen, is loaded after this one and
// before savings.js: it sets Module.page, the interface the program calls,
// and says when its first frame is painted. The planner beside the screen
// (planner.js) is fetched once that frame is painted and fetches a module
// of its own.
'use strict';

window.SavingsPage = (function () {
  const abortWatchers = [];
  // The planner beside the screen: its script, like its module, comes after
  // the menu's first frame, so that none of its bytes delay it.
  const laterScripts = ['planner.js'];
  let shown = false;

  const abort = (what) => { for (const watcher of abortWatchers) watcher(what); };

  // The module is fetched and compiled from here on, while the rest of the
  // page is read and laid out, rather than once savings.js runs.
  const compiled = WebAssembly.compileStreaming(fetch('savings.wasm'));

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
    // Calls `watcher(what)` when the module stops on an error.
    onAbort(watcher) { abortWatchers.push(watcher); },
    // The screen's word that the rest of the page is shown: the parts that
    // nothing before the first frame needs are fetched from here on.
    shown() {
      if (shown) return;
      shown = true;
      for (const source of laterScripts) {
        const script = document.createElement('script');
        script.src = source;
        document.body.appendChild(script);
      }
    },
  };
})();
