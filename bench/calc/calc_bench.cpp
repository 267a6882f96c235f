// A complete calculation on the scripted platform, from the main menu keys
// through three entries, the drawn result and the command bar to the end,
// against a run that only draws the main menu and ends.
#include <benchmark/benchmark.h>

#include <string>

#include "console/scripted_platform.h"
#include "program/program.h"

namespace savings {
namespace {

void RunKeys(benchmark::State& state, const std::string& keys) {
  for (auto _ : state) {
    ScriptedPlatform platform;
    Console console(platform);
    platform.Type(keys);
    benchmark::DoNotOptimize(RunProgram(console));
  }
  state.counters["keys"] = static_cast<double>(keys.size());
}

// Main menu and its end: start-up, one drawn menu, BS.
void BM_MainMenuOnly(benchmark::State& state) { RunKeys(state, "\b"); }
BENCHMARK(BM_MainMenuOnly);

// Period x quantity from the argument; "x" releases the pause, BS ends.
void BM_CompleteCalculation(benchmark::State& state) {
  static const char* const kEntries[4] = {"1000\r5\r10\r", "1000\r10\r2000\r", "5\r10\r2000\r",
                                          "1000\r5\r2000\r"};
  auto period = static_cast<int>(state.range(0));
  auto quantity = static_cast<int>(state.range(1));
  std::string keys{static_cast<char>('1' + period), static_cast<char>('1' + quantity)};
  keys += kEntries[quantity];
  keys += "x\b";
  RunKeys(state, keys);
}
BENCHMARK(BM_CompleteCalculation)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}});

// Ten calculations in one run, recalculated with ESC.
void BM_TenRecalculations(benchmark::State& state) {
  std::string keys = "11";
  for (int i = 0; i < 10; ++i) keys += "1000\r5\r10\rx\x1b";
  RunKeys(state, keys + "1000\r5\r10\rx\b");
}
BENCHMARK(BM_TenRecalculations);

}  // namespace
}  // namespace savings

BENCHMARK_MAIN();
