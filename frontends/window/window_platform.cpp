// WindowPlatform: the SDL window, its event loop and the picture.
#include "frontends/window/window_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/pasted_text.h"
#include "console/run_time_error.h"
#include "console/screen_text.h"
#include "console/shift_jis.h"
#include "frontends/raster/png_file.h"
#include "frontends/window/key_map.h"
#include "frontends/window/stderr_capture.h"

namespace savings {

namespace {

constexpr char kTitle[] = "預貯金計算";

// The largest whole scale of the picture that the usable desktop holds.
int StartScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // The margins come off before the whole-number division: a usable desktop of 1920x1080 gives
  // min(1888/640, 1016/400) = 2. One smaller than the picture gives 0, which the clamp lifts to 1.
  int scale =
      std::min((usable.w - 32) / RasterPicture::kWidth, (usable.h - 64) / RasterPicture::kHeight);
  return std::clamp(scale, 1, 3);
}

// Opens "savings-N.png" with the first N whose file does not exist yet.
std::FILE* OpenNewPicture(std::string& name) {
  for (int n = 1; n < 10000; ++n) {
    name = "savings-" + std::to_string(n) + ".png";
    // The "x" makes fopen fail with EEXIST on a file that is already there, so looking and
    // creating are one step and no picture is overwritten. Another error, such as a read-only
    // folder, would meet every N and returns null at once.
    std::FILE* file = std::fopen(name.c_str(), "wbx");
    if (file != nullptr || errno != EEXIST) return file;
  }
  return nullptr;
}

// SDL's last resorts when no display answers: they draw into memory only.
bool ShowsNothing(const char* driver) {
  for (const char* name : {"dummy", "evdev", "offscreen"}) {
    if (driver != nullptr && std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

// An empty SDL_VIDEODRIVER counts as not set. Asking for "offscreen" by name, as the tests do, is
// what lets Open accept a driver that shows nothing.
bool DriverAskedFor() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && *driver != '\0';
}

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0' ? std::string("\"") + display + "\"" : "unset";
}

}  // namespace

void UploadRows(SDL_Texture* texture, const RasterPicture& picture,
                const IncrementalRaster::Rows& rows) {
  // Rows count from 1 and `last` is included: rows 3 to 4 start 2 * kCellHeight lines down and are
  // 2 * kCellHeight high. SDL reads the band from the pointer it is given, so the data must be
  // advanced by the same `top`.
  int top = (rows.first - 1) * kCellHeight;
  SDL_Rect band{0, top, RasterPicture::kWidth, (rows.last - rows.first + 1) * kCellHeight};
  SDL_UpdateTexture(texture, &band, picture.data() + top * RasterPicture::kPitch,
                    RasterPicture::kPitch);
}

// On success the capture's destructor puts standard error back. On failure this object's own
// destructor does not run, so Open has to release what it made before it throws.
WindowPlatform::WindowPlatform() {
  StderrCapture capture;
  try {
    Open();
  } catch (const WindowError& error) {
    throw WindowError(error.what(), capture.Finish());
  }
}

void WindowPlatform::Open() {
  // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture.
  // "nearest" keeps the scaled pixels square and unblended.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw WindowError(SDL_GetError());
  // SDL_Init also succeeds on a driver that draws into memory only. Without this test the program
  // would wait for keys in a window nobody sees.
  if (ShowsNothing(SDL_GetCurrentVideoDriver()) && !DriverAskedFor()) {
    SDL_Quit();
    throw WindowError("no display could be opened (DISPLAY is " + DisplayName() + ")");
  }
  int scale = StartScale();
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             RasterPicture::kWidth * scale, RasterPicture::kHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Each step runs only if the one before succeeded, so the single test of texture_ below catches
  // a failure of any of the three.
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 RasterPicture::kWidth, RasterPicture::kHeight);
  }
  if (texture_ == nullptr) {
    // Copied before Close, whose SDL calls may replace the error text.
    std::string error = SDL_GetError();
    Close();
    throw WindowError(error);
  }
  // Bell() and HandleEvent use bell_ without a test, relying on Open having reached this line.
  bell_.emplace();
  SDL_SetWindowMinimumSize(window_, RasterPicture::kWidth, RasterPicture::kHeight);
  SDL_StartTextInput();
}

WindowPlatform::~WindowPlatform() { Close(); }

// Takes things down in reverse order of making, with SDL_Quit last because the others need SDL
// running. The null tests let Open call it with only part of the window made.
void WindowPlatform::Close() {
  bell_.reset();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

// In renderer pixels, which on a high-DPI display are not window points. An output of 1920x1080
// gives scale min(3, 2) = 2, so 1280x800 at (320, 140). An output smaller than the picture keeps
// scale 1 and gets negative offsets, which crop the picture evenly.
SDL_Rect WindowPlatform::PictureRect() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  int scale = std::max(1, std::min(width / RasterPicture::kWidth, height / RasterPicture::kHeight));
  int w = RasterPicture::kWidth * scale, h = RasterPicture::kHeight * scale;
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

// The picture, scaled, on black.
void WindowPlatform::DrawPicture() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect rect = PictureRect();
  SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
}

// Draws everything anew even when no row changed, since SDL does not keep the back buffer's
// contents after a present.
void WindowPlatform::Present() {
  DrawPicture();
  SDL_RenderPresent(renderer_);
}

// Only the rows that changed since the last frame are drawn and uploaded.
void WindowPlatform::Show(const Console& console) {
  for (const IncrementalRaster::Rows& rows : raster_.Update(console)) {
    UploadRows(texture_, raster_.picture(), rows);
  }
  Present();
  PlaceInputMethod(console);
}

// A renderer that has lost its textures (a reset graphics device) gets the
// texture again, with the whole picture: the next frames upload only the
// rows they change.
void WindowPlatform::RestoreTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                               RasterPicture::kWidth, RasterPicture::kHeight);
  if (texture_ == nullptr) return;
  SDL_UpdateTexture(texture_, nullptr, raster_.picture().data(), RasterPicture::kPitch);
  Present();
}

// The input method's window goes to the entry's cursor, in window points.
void WindowPlatform::PlaceInputMethod(const Console& console) {
  if (console.cursor_mark() == CursorMark::kHidden) return;
  int points = 1, pixels = 1;
  SDL_GetWindowSize(window_, &points, nullptr);
  SDL_GetRendererOutputSize(renderer_, &pixels, nullptr);
  SDL_Rect picture = PictureRect();
  int scale = picture.w / RasterPicture::kWidth;
  int x = picture.x + (console.text().cursor_cell() - 1) * kCellWidth * scale;
  int y = picture.y + (console.text().cursor_row() - 1) * kCellHeight * scale;
  SDL_Rect cell{x, y, kCellWidth * scale, kCellHeight * scale};
  // From renderer pixels to window points: with 1280 points across 2560 pixels, x = 640 becomes
  // 320. Multiplying first keeps the integer division from losing the ratio.
  for (int* value : {&cell.x, &cell.y, &cell.w, &cell.h}) *value = *value * points / pixels;
  SDL_SetTextInputRect(&cell);
}

// Handles events until one of them queues a key or closes the window. Closing is tested first, so
// keys still queued at that moment are not delivered.
std::optional<Key> WindowPlatform::WaitKey(const Console& console) {
  bool drawn = false;
  while (!closed_) {
    // Waiting keys are returned before anything is drawn, so a pasted entry runs through without a
    // frame for each key.
    if (!keys_.empty()) {
      Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (!drawn) {
      Show(console);
      drawn = true;
      if (on_idle) on_idle();
    }
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) break;  // the event queue itself failed
    HandleEvent(event, console);
  }
  // Text written through WriteConsole marks the abnormal end. Otherwise closed_ is set, also for
  // the failed event queue, so that a later call ends at once too.
  if (output_.written()) return std::nullopt;  // the closing prompt
  closed_ = true;
  throw EndOfInput{};
}

void WindowPlatform::HandleEvent(const SDL_Event& event, const Console& console) {
  bell_->HandleEvent(event);
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_KEYDOWN: HandleKeyDown(event.key, console); break;
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    // An empty text means that the composition is over, and HandleKeyDown takes keys again.
    case SDL_TEXTEDITING: composing_ = event.edit.text[0] != '\0'; break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: RestoreTexture(); break;
    case SDL_WINDOWEVENT:
      // The console has not changed, so the texture still holds the right picture; it only needs
      // drawing at the new size or over the damage.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Present();
      }
      break;
    default: break;
  }
}

void WindowPlatform::HandleKeyDown(const SDL_KeyboardEvent& key, const Console& console) {
  if (title_message_) SetTitle("");
  // The input method takes the editing keys while it composes.
  if (composing_) return;
  // CTRL+SHIFT with C or V is the clipboard's, as in terminal windows; CTRL
  // alone with C stays the break.
  bool ctrl_shift = (key.keysym.mod & KMOD_CTRL) && (key.keysym.mod & KMOD_SHIFT);
  if (ctrl_shift && key.keysym.sym == SDLK_c) {
    CopyScreen(console);
  } else if (ctrl_shift && key.keysym.sym == SDLK_v) {
    PasteClipboard();
  } else if (key.keysym.sym == SDLK_F11) {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (key.keysym.sym == SDLK_PRINTSCREEN) {
    SavePicture();
  } else if (std::optional<Key> mapped = MapKeyDown(key.keysym)) {
    // Plain characters have no mapping here; they arrive as SDL_TEXTINPUT, so a typed letter is
    // not queued twice.
    keys_.push_back(*mapped);
  }
}

void WindowPlatform::HandleText(const char* utf8) {
  if (title_message_) SetTitle("");  // text from an input method comes without a key-down
  TypedText typed = TypedTextToSjis(utf8);
  // One key per byte: 預 is queued as 0x97, then 0x61.
  for (char byte : typed.sjis) keys_.push_back(Key::Byte(static_cast<std::uint8_t>(byte)));
  for (int i = 0; i < typed.refused; ++i) Bell();
}

void WindowPlatform::CopyScreen(const Console& console) {
  bool ok = SDL_SetClipboardText(ScreenText(console.text()).c_str()) == 0;
  SetTitle(ok ? "copied the screen's text" : "could not copy the screen's text");
}

// The clipboard's first line, typed as the user would type it.
void WindowPlatform::PasteClipboard() {
  char* text = SDL_GetClipboardText();  // "" when empty or failing, never null
  PastedKeys pasted = PasteAsKeys(text != nullptr ? text : "");
  SDL_free(text);
  // Appended behind the keys already waiting, so the order of typing holds.
  keys_.insert(keys_.end(), pasted.keys.begin(), pasted.keys.end());
  for (int i = 0; i < pasted.refused; ++i) Bell();
}

void WindowPlatform::SavePicture() {
  std::string name;
  std::FILE* file = OpenNewPicture(name);
  // Written from the raster, not from the window, so the file has the unscaled picture whatever
  // the window's size.
  bool ok = file != nullptr && WritePng(raster_.picture(), file);
  // Buffered data may only reach the disk in fclose, so its failure counts as a failed save.
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  SetTitle(ok ? "saved " + name : "could not save the picture");
}

// An empty message restores the plain title. title_message_ lets the next key or text clear a
// message without setting the title on every key.
void WindowPlatform::SetTitle(const std::string& message) {
  title_message_ = !message.empty();
  std::string title = kTitle;
  if (title_message_) title += " — " + message;
  SDL_SetWindowTitle(window_, title.c_str());
  if (on_title) on_title(SDL_GetWindowTitle(window_));
}

// Draws nothing itself; the text appears with the next Show, from Pause or WaitKey.
void WindowPlatform::WriteConsole(Console& console, std::string_view sjis) {
  output_.Write(console.text(), sjis);
}

// The report stays in view for the pause; keys typed meanwhile wait in SDL's
// queue for the flush that follows.
void WindowPlatform::Pause(const Console& console) {
  Show(console);
  SDL_Delay(static_cast<Uint32>(kPromptPause.count()));
}

void WindowPlatform::FlushKeys() {
  keys_.clear();
  // Brings the system's pending input into SDL's queue first; keys not yet there would survive the
  // flush. The range from SDL_KEYDOWN to SDL_TEXTINPUT leaves out SDL_QUIT, so a close during the
  // pause still counts.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
}

// Only hides the window; the destructor releases it.
void WindowPlatform::RestoreConsole(const Console&) {
  SDL_StopTextInput();
  SDL_HideWindow(window_);
}

std::vector<std::uint8_t> WindowPlatform::ReadWindow(int& width, int& height) {
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  // Drawn again and read before the present, after which the back buffer's contents are undefined.
  DrawPicture();
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3);
  SDL_RenderPresent(renderer_);
  return rgb;
}

}  // namespace savings
