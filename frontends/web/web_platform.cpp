// WebPlatform and its bridge to the page script (savings.js, Module.page).
#include "frontends/web/web_platform.h"

#include <emscripten.h>

#include <cstdlib>

#include "console/pasted_text.h"
#include "console/screen_text.h"
#include "frontends/raster/screen_font.h"

// The page's side of each call; Module.page is set up by screen.js.
// clang-format off
// With the picture: the screen's text (25 rows joined by "\n") and what the
// live region is to say, both UTF-8.
EM_JS(void, PageShow, (const std::uint8_t* rgba, int bytes, int row, int column,
                       const char* text, const char* said), {
  Module.page.show(HEAPU8.subarray(rgba, rgba + bytes), row, column, UTF8ToString(text),
                   UTF8ToString(said));
});
// Resolves at the next key or character the page passes on; spends no CPU.
EM_ASYNC_JS(void, PageWaitForInput, (), { await Module.page.nextInput(); });
EM_ASYNC_JS(void, PageSleep, (int milliseconds), {
  await new Promise(function(resolve) { setTimeout(resolve, milliseconds); });
});
EM_JS(void, PageWake, (), { Module.page.wake(); });
EM_JS(void, PageBell, (), { Module.page.bell(); });
EM_JS(void, PageStarted, (), { Module.page.started(); });
// The rest of the font, fetched by the page: its bytes in memory from malloc,
// for the caller to free, and their number in *size; null when it cannot be
// had.
EM_ASYNC_JS(std::uint8_t*, PageFetchGlyphs, (int* size), {
  try {
    var bytes = new Uint8Array(await Module.page.fetchGlyphs());
    var at = _malloc(bytes.length);
    HEAPU8.set(bytes, at);
    HEAP32[size >> 2] = bytes.length;
    return at;
  } catch (error) {
    console.warn(error);
    return 0;
  }
});
// clang-format on

namespace savings {

namespace {

WebPlatform* active = nullptr;

// Before the first frame with a character whose glyph is not embedded, the
// rest of the font; that frame alone waits for it. Asked for once: where it
// cannot be had, such characters show as the replacement box.
void EnsureGlyphs(const TextScreen& text) {
  static bool asked = false;
  if (asked || FontComplete()) return;
  bool needed = false;
  for (int row = 1; row <= kRows && !needed; ++row) {
    for (int column = 1; column <= kColumns && !needed; ++column) {
      needed = !GlyphAtHand(text.At(row, column).code);
    }
  }
  if (!needed) return;
  asked = true;
  int size = 0;
  std::uint8_t* bytes = PageFetchGlyphs(&size);
  if (bytes == nullptr) return;
  if (!AddGlyphs({bytes, static_cast<std::size_t>(size)})) {
    EM_ASM({ console.warn('glyphs.bin is not a font file'); });
  }
  std::free(bytes);
}

}  // namespace

WebPlatform* WebPlatform::current() { return active; }

WebPlatform::WebPlatform() { active = this; }

WebPlatform::~WebPlatform() {
  if (active == this) active = nullptr;
}

void WebPlatform::Queue(Key key) {
  keys_.push_back(key);
  PageWake();
}

void WebPlatform::Paste(std::string_view utf8) {
  PastedKeys pasted = PasteAsKeys(utf8);
  for (Key key : pasted.keys) Queue(key);
  for (int i = 0; i < pasted.refused; ++i) Bell();
}

std::optional<Key> WebPlatform::WaitKey(const Console& console) {
  // Keys typed ahead are taken without a redraw in between; the picture is
  // brought up to date only when the program really waits.
  announcer_.Waiting(console);
  while (keys_.empty()) {
    Show(console);
    PageWaitForInput();
  }
  Key key = keys_.front();
  keys_.pop_front();
  announcer_.Taken(key);
  return key;
}

void WebPlatform::Bell() {
  announcer_.Bell();
  PageBell();
}

void WebPlatform::WriteConsole(Console& console, std::string_view sjis) {
  announcer_.ConsoleOutput(sjis);
  output_.Write(console.text(), sjis);
}

// The report is in view during the pause; keys typed meanwhile are queued
// for the flush that follows.
void WebPlatform::Pause(const Console& console) {
  Show(console);
  PageSleep(static_cast<int>(kPromptPause.count()));
}

void WebPlatform::CaptureConsole(const Console&) { PageStarted(); }

// The page has no state of its own to give back; the picture after the end
// is drawn by ShowEnd, which has the console.
void WebPlatform::RestoreConsole(const Console&) {}

void WebPlatform::Show(const Console& console) {
  EnsureGlyphs(console.text());
  image_.Draw(console);
  std::string text = ScreenText(console.text());
  std::string said = announcer_.Take();
  PageShow(image_.rgba(), CanvasImage::kBytes, console.text().cursor_row(),
           console.text().cursor_cell(), text.c_str(), said.c_str());
}

void WebPlatform::ShowEnd(const Console& console) {
  // A console of its own holding only the text: blank graphics, no mark.
  Console text_only(*this);
  text_only.text() = console.text();
  Show(text_only);
}

}  // namespace savings
