// The Platform of the browser build: keys queued from the page's events, the
// picture drawn on its canvas whenever the program waits, with the screen's
// text for the page's text mirror and what its live region is to say, the
// bell through Web Audio. The console output stream goes onto the text layer at its own
// output position, as in the window, so both show the same picture. A wait
// for a key suspends the program (Asyncify) and hands control back to the
// browser.
#pragma once

#include <deque>

#include "console/platform.h"
#include "frontends/raster/console_output.h"
#include "frontends/web/canvas_image.h"
#include "frontends/web/screen_announcer.h"

namespace savings {

class WebPlatform : public Platform {
 public:
  // The page's events go to the platform of the run in progress, if any.
  static WebPlatform* current();
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // The console whose text layer receives the console output stream.
  void Attach(Console& console) { console_ = &console; }

  // A key from the page; wakes the program if it waits.
  void Queue(Key key);
  // Pasted text, typed as PasteAsKeys says.
  void Paste(std::string_view utf8);

  std::optional<Key> WaitKey(const Console& console) override;
  void Bell() override;
  void WriteConsole(std::string_view sjis) override;
  void Pause() override;
  void FlushKeys() override { keys_.clear(); }
  bool InputIsConsole() const override { return true; }
  bool OutputIsConsole() const override { return true; }
  void CaptureConsole() override;
  void RestoreConsole() override;

  // After an end: the text the program left, the graphics gone.
  void ShowEnd(const Console& console);

 private:
  void Show(const Console& console);

  std::deque<Key> keys_;
  CanvasImage image_;
  ScreenAnnouncer announcer_;
  Console* console_ = nullptr;
  ConsoleOutput output_;
};

}  // namespace savings
