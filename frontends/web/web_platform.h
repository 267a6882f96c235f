// The Platform of the browser build: keys queued from the page's events, the
// picture drawn on its canvas whenever the program waits, with the screen's
// text for the page's text mirror and what its live region is to say, the
// bell through Web Audio. The console output stream goes onto the text layer at its own
// output position, as in the window, so both show the same picture. A wait
// for a key suspends the program (Asyncify) and hands control back to the
// browser.
#pragma once

#include <deque>

#include "console/console_output.h"
#include "console/platform.h"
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

  // A key from the page; wakes the program if it waits.
  void Queue(Key key);
  // Pasted text, typed as PasteAsKeys says.
  void Paste(std::string_view utf8);

  std::optional<Key> WaitKey(const Console& console) override;
  void Bell() override;
  void WriteConsole(Console& console, std::string_view sjis) override;
  void Pause(const Console& console) override;
  void FlushKeys() override { keys_.clear(); }
  bool InputIsConsole() const override { return true; }
  bool OutputIsConsole() const override { return true; }
  void CaptureConsole(const Console& console) override;
  void RestoreConsole(const Console& console) override;

  // After an end: the text the program left, the graphics gone.
  void ShowEnd(const Console& console);

 private:
  void Show(const Console& console);

  std::deque<Key> keys_;
  CanvasImage image_;
  ScreenAnnouncer announcer_;
  ConsoleOutput output_;
};

}  // namespace savings
