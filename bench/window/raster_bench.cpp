// The rasteriser per frame: the main menu and a screen full of two-byte
// text, each drawn whole into the 640x400 picture, against copying the
// picture once (the least any frame costs).
#include <benchmark/benchmark.h>

#include <cstring>

#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "frontends/raster/rasteriser.h"
#include "program/program.h"

namespace savings {
namespace {

struct MainMenuScreen {
  ScriptedPlatform platform;
  Console console{platform};
  MainMenuScreen() { RunProgram(console); }  // no keys: it stops at the menu
};

void BM_RasteriseMainMenu(benchmark::State& state) {
  MainMenuScreen screen;
  RasterPicture picture;
  for (auto _ : state) {
    Rasterise(screen.console, picture);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_RasteriseMainMenu);

void BM_RasteriseFullWidthScreen(benchmark::State& state) {
  ScriptedPlatform platform;
  Console console(platform);
  std::string row;
  while (row.size() < 80) row += Utf8ToSjis("預貯金計算");
  row.resize(80);
  for (int r = 1; r <= 24; ++r) {
    console.MoveCursor(r, 1);
    console.PutText(row, Ending::kNone);
  }
  console.DrawBox(0, 0, 639, 399, 3);
  RasterPicture picture;
  for (auto _ : state) {
    Rasterise(console, picture);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_RasteriseFullWidthScreen);

void BM_CopyPicture(benchmark::State& state) {
  RasterPicture from, to;
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), RasterPicture::kPitch * RasterPicture::kHeight);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_CopyPicture);

}  // namespace
}  // namespace savings

BENCHMARK_MAIN();
