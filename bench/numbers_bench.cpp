// The number texts per value and ParseNumber per text, each beside the C
// library doing the nearest equivalent work (snprintf, strtod), in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "console/parse_number.h"

namespace savings {
namespace {

// Half amounts and rates as the screens show them, half arbitrary Singles.
const std::vector<Single>& Values() {
  // Built once, on the first call, and from a fixed seed, so each benchmark in a run formats the
  // same 1024 values.
  static const std::vector<Single> values = [] {
    std::mt19937 random(7);
    std::vector<Single> result;
    std::uniform_real_distribution<double> amount(0, 1e9);
    for (int i = 0; i < 512; ++i) result.push_back(RoundToSingle(amount(random)));
    while (result.size() < 1024) {
      const auto bits = static_cast<std::uint32_t>(random());
      // These are the eight exponent bits of a single. Zero there means zero or a subnormal, and
      // 0xFF an infinity or NaN; both are drawn again, which is why the loop runs until the list
      // is full. For example, 0x3F800000 gives 127 and is kept, while 0x7F800000 gives 255 and is
      // dropped.
      const std::uint32_t biased = (bits >> 23) & 0xFF;
      if (biased != 0 && biased != 0xFF) result.push_back(Single::FromBits(bits));
    }
    return result;
  }();
  return values;
}

const std::vector<std::string>& Texts() {
  // Short entries as a user types them, mixed with exponent forms and both ends of the normal
  // single range.
  static const std::vector<std::string> texts = {
      "5",     "5.5",  "1000000",      "123456789", "0.05",     "1234567.89",     "1.5E+10",
      "7.25",  "30",   "3.4028235E38", "12.75",     "99999999", "1.17549435E-38", "250000",
      "0.125", "1e-5",
  };
  return texts;
}

// Calls `work` once per iteration, cycling through the items.
template <typename Item, typename Work>
void RunOver(benchmark::State& state, const std::vector<Item>& items, Work work) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(work(items[i]));
    // Wraps to the first item after the last, so the list must not be empty.
    i = (i + 1) % items.size();
  }
}

template <typename Format>
void RunOverValues(benchmark::State& state, Format format) {
  RunOver(state, Values(), format);
}

template <typename Parse>
void RunOverTexts(benchmark::State& state, Parse parse) {
  RunOver(state, Texts(), parse);
}

// snprintf returns the full length even when it cuts the text, so a result must stay under 64
// characters. The longest here, a negative value near 3.4E38 with five decimals, takes 46.
std::string Printf(const char* format, double value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, value);
  return std::string(text, static_cast<std::size_t>(length));
}

void FreeFormat(benchmark::State& state) { RunOverValues(state, FreeFormatText); }
void SnprintfG7(benchmark::State& state) {
  RunOverValues(state, [](Single v) { return Printf("% .7G ", v.value()); });
}
// The picture is nine characters wide with five decimals, which "%9.5f" matches in the benchmark
// after it.
void PictureAmount(benchmark::State& state) {
  RunOverValues(state, [](Single v) { return PictureText(v, "###.#####"); });
}
void SnprintfF5(benchmark::State& state) {
  RunOverValues(state, [](Single v) { return Printf("%9.5f", v.value()); });
}
// Eleven characters and no decimals, hence the width in "%'11.0f" below.
void PictureGrouped(benchmark::State& state) {
  RunOverValues(state, [](Single v) { return PictureText(v, "##########,"); });
}
void SnprintfF0(benchmark::State& state) {
  RunOverValues(state, [](Single v) { return Printf("%'11.0f", v.value()); });
}
void Parse(benchmark::State& state) { RunOverTexts(state, ParseNumber); }
void Strtod(benchmark::State& state) {
  RunOverTexts(state, [](const std::string& text) { return std::strtod(text.c_str(), nullptr); });
}

// Registered in pairs, so each routine's time is reported directly above that of its C library
// counterpart.
BENCHMARK(FreeFormat);
BENCHMARK(SnprintfG7);
BENCHMARK(PictureAmount);
BENCHMARK(SnprintfF5);
BENCHMARK(PictureGrouped);
BENCHMARK(SnprintfF0);
BENCHMARK(Parse);
BENCHMARK(Strtod);

}  // namespace
}  // namespace savings

BENCHMARK_MAIN();
