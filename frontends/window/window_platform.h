// The Platform of the desktop window (SDL2): shows the exact 640x400 picture
// scaled by a whole number with square pixels, takes keys and typed text
// (with the input method) as the original keyboard's codes, rings the bell,
// saves the picture as a PNG on PrintScreen, copies the screen's text on
// CTRL+SHIFT+C and types the clipboard's on CTRL+SHIFT+V, and ends the
// program in order when the window is closed. It waits in SDL_WaitEvent, never polling.
#pragma once

#include <SDL2/SDL.h>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/console_output.h"
#include "console/platform.h"
#include "frontends/raster/incremental_raster.h"
#include "frontends/raster/rasteriser.h"
#include "frontends/window/bell.h"

namespace savings {

// The window could not be opened: SDL's reason, and what the libraries
// under it wrote to standard error meanwhile ("" for nothing), which may say
// more.
struct WindowError : std::runtime_error {
  explicit WindowError(const std::string& reason, std::string libraries_said = "")
      : std::runtime_error(reason), library_output(std::move(libraries_said)) {}
  std::string library_output;
};

// Uploads the picture's rows `rows` into `texture` (the window's kind:
// streaming RGB24, the picture's size) as one band.
void UploadRows(SDL_Texture* texture, const RasterPicture& picture,
                const IncrementalRaster::Rows& rows);

class WindowPlatform : public Platform {
 public:
  // Opens the window; throws WindowError where SDL's video cannot start.
  // What the libraries write to standard error meanwhile is kept off it.
  WindowPlatform();
  ~WindowPlatform() override;
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;

  // Closing the window ends the program as EndProgram does: EndOfInput is
  // thrown, which RunProgram takes as the orderly end. While the closing
  // prompt of an abnormal end waits, the wait just ends (nullopt).
  std::optional<Key> WaitKey(const Console& console) override;
  void Bell() override {
    ++bells_;
    bell_->Ring();
  }
  void WriteConsole(Console& console, std::string_view sjis) override;
  void Pause(const Console& console) override;
  void FlushKeys() override;
  bool InputIsConsole() const override { return true; }
  bool OutputIsConsole() const override { return true; }
  void CaptureConsole(const Console&) override {}
  void RestoreConsole(const Console& console) override;

  // For tests: called each time the picture is shown and the window is about
  // to wait for events.
  std::function<void()> on_idle;
  // For tests: called with the window's title each time it is set.
  std::function<void(const std::string&)> on_title;
  // For tests: the window's pixels as last drawn (RGB, the renderer's output
  // size) and where the picture lies in them.
  std::vector<std::uint8_t> ReadWindow(int& width, int& height);
  SDL_Rect PictureRect() const;
  // For tests: how often the bell has rung.
  int bells() const { return bells_; }

 private:
  void Open();
  void Close();
  void Show(const Console& console);
  void RestoreTexture();
  void DrawPicture();
  void Present();
  void HandleEvent(const SDL_Event& event, const Console& console);
  void HandleKeyDown(const SDL_KeyboardEvent& key, const Console& console);
  void CopyScreen(const Console& console);
  void PasteClipboard();
  void HandleText(const char* utf8);
  void SavePicture();
  void SetTitle(const std::string& message);
  void PlaceInputMethod(const Console& console);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  IncrementalRaster raster_;
  std::optional<savings::Bell> bell_;  // made once SDL runs
  ConsoleOutput output_;
  std::deque<Key> keys_;
  bool closed_ = false;
  bool composing_ = false;  // the input method holds text not yet committed
  bool title_message_ = false;
  int bells_ = 0;
};

}  // namespace savings
