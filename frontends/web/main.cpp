// The browser build's entry: runs the program on the page, and after each of
// its ends waits for the user to start it again. Also the functions through
// which the page's key events reach the run in progress: screen.js takes the
// events, this file passes them on, and dom_keys.cpp says which keys they
// are.
#include <emscripten.h>

#include "frontends/web/dom_keys.h"
#include "frontends/web/web_platform.h"
#include "program/program.h"

// clang-format off
// Resolves when the user asks for a new run on the page's end notice.
EM_ASYNC_JS(void, PageEnded, (), { await Module.page.ended(); });

// Hands the page the entries below, with the key name, the typed text and
// the pasted text passed as UTF-8 on the wasm stack (the page passes short
// texts only).
EM_JS(void, PageConnect, (), {
  function withUtf8(string, call) {
    var top = stackSave();
    var size = lengthBytesUTF8(string) + 1;
    var utf8 = stackAlloc(size);
    stringToUTF8(string, utf8, size);
    var result = call(utf8);
    stackRestore(top);
    return result;
  }
  Module.page.connect({
    keyDown: function(key, modifiers) {
      return withUtf8(key, function(utf8) { return _savings_key_down(utf8, modifiers); }) !== 0;
    },
    text: function(text) { withUtf8(text, function(utf8) { _savings_text(utf8); }); },
    paste: function(text) { withUtf8(text, function(utf8) { _savings_paste(utf8); }); },
  });
});
// clang-format on

extern "C" {

// A keydown: 1 when it is one of the program's keys (the page then suppresses
// the browser's default action), 0 when the browser keeps it.
EMSCRIPTEN_KEEPALIVE int savings_key_down(const char* key, unsigned modifiers) {
  std::optional<savings::Key> mapped = savings::KeyFromDom(key, modifiers);
  if (!mapped) return 0;
  if (auto* platform = savings::WebPlatform::current()) platform->Queue(*mapped);
  return 1;
}

// Text typed into the page's field or committed by its input method: its
// Shift-JIS bytes become keys, in order; each piece without one, the bell.
EMSCRIPTEN_KEEPALIVE void savings_text(const char* utf8) {
  auto* platform = savings::WebPlatform::current();
  if (!platform) return;
  savings::DomText text = savings::KeysFromDomText(utf8);
  for (savings::Key key : text.keys) platform->Queue(key);
  for (int i = 0; i < text.refused; ++i) platform->Bell();
}

// Pasted text: its first line typed as keys, up to what one entry holds.
EMSCRIPTEN_KEEPALIVE void savings_paste(const char* utf8) {
  if (auto* platform = savings::WebPlatform::current()) platform->Paste(utf8);
}

}  // extern "C"

int main() {
  PageConnect();
  for (;;) {
    savings::WebPlatform platform;
    savings::Console console(platform);
    savings::RunProgram(console);
    platform.ShowEnd(console);
    PageEnded();
  }
}
