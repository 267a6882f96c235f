// The browser build's entry: runs the program on the page, and after each of
// its ends waits for the user to start it again. Also the functions through
// which the page's key events reach the run in progress.
#include <emscripten.h>

#include "console/shift_jis.h"
#include "frontends/web/dom_keys.h"
#include "frontends/web/web_platform.h"
#include "program/program.h"

// clang-format off
// Resolves when the user asks for a new run on the page's end notice.
EM_ASYNC_JS(void, PageEnded, (), { await Module.page.ended(); });

// Hands the page the two entries below, with the key name passed as UTF-8 on
// the wasm stack.
EM_JS(void, PageConnect, (), {
  Module.page.connect({
    keyDown: function(key, modifiers) {
      var top = stackSave();
      var size = lengthBytesUTF8(key) + 1;
      var text = stackAlloc(size);
      stringToUTF8(key, text, size);
      var taken = _savings_key_down(text, modifiers);
      stackRestore(top);
      return taken !== 0;
    },
    character: function(codePoint) { _savings_character(codePoint); },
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

// One typed character (a code point) from the page's text field or its input
// method: its Shift-JIS bytes become keys; without a Shift-JIS form, the bell.
EMSCRIPTEN_KEEPALIVE void savings_character(unsigned code_point) {
  auto* platform = savings::WebPlatform::current();
  if (!platform) return;
  std::optional<std::string> bytes = savings::SjisBytes(static_cast<char32_t>(code_point));
  if (!bytes) {
    platform->Bell();
    return;
  }
  for (char byte : *bytes) platform->Queue(savings::Key::Byte(static_cast<std::uint8_t>(byte)));
}

}  // extern "C"

int main() {
  PageConnect();
  for (;;) {
    savings::WebPlatform platform;
    savings::Console console(platform);
    platform.Attach(console);
    savings::RunProgram(console);
    platform.ShowEnd(console);
    PageEnded();
  }
}
