// The window's work per frame, before and after it drew only the changed
// rows: the picture rasterised whole and uploaded whole into the window's
// texture, against IncrementalRaster's changed rows, each uploaded as a band.
// Two changes: one digit typed into an entry (one row), and a character
// written into every row (the whole screen, the worst case). The texture is
// the window's own kind (streaming, RGB24) on SDL's offscreen driver with
// the software renderer, or on DISPLAY's default renderer where one is set.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "console/scripted_platform.h"
#include "frontends/raster/incremental_raster.h"
#include "frontends/raster/rasteriser.h"
#include "frontends/window/window_platform.h"
#include "program/program.h"

namespace savings {
namespace {

// SDL's window, renderer and a texture as the window uses them.
class Texture {
 public:
  Texture() {
    if (std::getenv("DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      setenv("SDL_RENDER_DRIVER", "software", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("frame_bench", 0, 0, RasterPicture::kWidth, RasterPicture::kHeight,
                               SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                   RasterPicture::kWidth, RasterPicture::kHeight);
      SDL_RendererInfo info{};
      if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        name_ = std::string(SDL_GetCurrentVideoDriver()) + ", " + info.name;
      }
    }
  }
  ~Texture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool ok() const { return texture_ != nullptr; }
  // The video driver and the renderer, for the benchmark's label.
  const std::string& name() const { return name_; }

  void UploadWhole(const RasterPicture& picture) {
    SDL_UpdateTexture(texture_, nullptr, picture.data(), RasterPicture::kPitch);
  }
  // The changed rows as the window uploads them.
  void UploadRows(const RasterPicture& picture, const IncrementalRaster::Rows& rows) {
    savings::UploadRows(texture_, picture, rows);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::string name_;
};

// The program at the first entry of the yearly final-amount screen, where
// the input ran out.
struct EntryScreen {
  ScriptedPlatform platform;
  Console console{platform};
  EntryScreen() {
    platform.Type("11");
    RunProgram(console);
  }
  // Each frame's change: a digit at the entry, or a character in each row.
  void Change(bool every_row, int frame) {
    const char digit[] = {static_cast<char>('1' + frame % 2), '\0'};
    for (int row = every_row ? 1 : 12; row <= (every_row ? kWindowRows : 12); ++row) {
      console.MoveCursor(row, 40);
      console.PutText(digit, Ending::kNone);
    }
  }
};

void BM_FrameWhole(benchmark::State& state) {
  Texture texture;
  if (!texture.ok()) return state.SkipWithError(SDL_GetError());
  state.SetLabel(texture.name());
  EntryScreen screen;
  RasterPicture picture;
  int frame = 0;
  for (auto _ : state) {
    screen.Change(state.range(0) != 0, frame++);
    Rasterise(screen.console, picture);
    texture.UploadWhole(picture);
  }
}
BENCHMARK(BM_FrameWhole)->ArgName("every_row")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameChangedRows(benchmark::State& state) {
  Texture texture;
  if (!texture.ok()) return state.SkipWithError(SDL_GetError());
  state.SetLabel(texture.name());
  EntryScreen screen;
  IncrementalRaster raster;
  raster.Update(screen.console);
  int frame = 0;
  for (auto _ : state) {
    screen.Change(state.range(0) != 0, frame++);
    for (const IncrementalRaster::Rows& rows : raster.Update(screen.console)) {
      texture.UploadRows(raster.picture(), rows);
    }
  }
}
BENCHMARK(BM_FrameChangedRows)->ArgName("every_row")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace savings

BENCHMARK_MAIN();
