// WebPlatform and its bridge to the page script (savings.js, Module.page).
#include "frontends/web/web_platform.h"

#include <emscripten.h>

// The page's side of each call; Module.page is set up by page.js.
// clang-format off
EM_JS(void, PageShow, (const std::uint8_t* rgba, int bytes, int row, int column), {
  Module.page.show(HEAPU8.subarray(rgba, rgba + bytes), row, column);
});
// Resolves at the next key or character the page passes on; spends no CPU.
EM_ASYNC_JS(void, PageWaitForInput, (), { await Module.page.nextInput(); });
EM_ASYNC_JS(void, PageSleep, (int milliseconds), {
  await new Promise(function(resolve) { setTimeout(resolve, milliseconds); });
});
EM_JS(void, PageWake, (), { Module.page.wake(); });
EM_JS(void, PageBell, (), { Module.page.bell(); });
EM_JS(void, PageStarted, (), { Module.page.started(); });
// clang-format on

namespace savings {

namespace {

WebPlatform* active = nullptr;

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

std::optional<Key> WebPlatform::WaitKey(const Console& console) {
  // Keys typed ahead are taken without a redraw in between; the picture is
  // brought up to date only when the program really waits.
  while (keys_.empty()) {
    Show(console);
    PageWaitForInput();
  }
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void WebPlatform::Bell() { PageBell(); }

void WebPlatform::WriteConsole(Console& console, std::string_view sjis) {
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
  image_.Draw(console);
  PageShow(image_.rgba(), CanvasImage::kBytes, console.text().cursor_row(),
           console.text().cursor_cell());
}

void WebPlatform::ShowEnd(const Console& console) {
  // A console of its own holding only the text: blank graphics, no mark.
  Console text_only(*this);
  text_only.text() = console.text();
  Show(text_only);
}

}  // namespace savings
