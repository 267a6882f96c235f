// A soak of the whole program on the scripted platform: a million seeded
// random keys (a hundred thousand under the sanitizers, which are about
// twenty times slower), mostly keys the screen at hand accepts, the program
// started again whenever it ends. Thousands of calculations must complete,
// and the heap in use must stay flat from the first thousand keys to the
// last: every allocation of this test binary is counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "program/program.h"

// ---- Counting allocator ----------------------------------------------------

namespace {

// Each block carries its size in front of it, so that delete can count it.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::size_t g_live_bytes = 0;

}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  g_live_bytes += size;
  return block + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  g_live_bytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace savings {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeys = 100'000;
#else
constexpr int kKeys = 1'000'000;
#endif

// splitmix64: the same keys on every platform and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

struct Choice {
  int weight;
  std::string_view keys;  // one of these bytes, at random; empty: a special key
};

// In an entry: mostly digits and RETURN, so that most entries are short
// numbers the field takes; now and then an editing key, a special key, a
// point, an exponent, a two-byte character or any byte. CTRL+C (a break that
// ends the program) is among the bytes.
constexpr std::array kEntryKeys{
    Choice{45, "123456789"},
    Choice{5, "0"},
    Choice{35, "\r"},
    Choice{3, "."},
    Choice{1, "E"},
    Choice{2, "\x08\x1b"},
    Choice{2, ""},
    Choice{1, "\x82"},  // lead byte of ０-９
    Choice{1, "\x01\x02\x03\x05\x06\x09\x0b\x0e\x12\x14 ,\"%&-"},
};

// Where a key is read (menus, the command bar): mostly the keys they take.
// BS, which ends the program from every one of them, is rare, so that many
// calculations happen between two starts.
constexpr std::array kMenuKeys{
    Choice{60, "1234"},         Choice{8, "\x1b"}, Choice{4, "/"},    Choice{3, "0"},
    Choice{3, "56789x \r\x03"}, Choice{1, ""},     Choice{1, "\x08"},
};

template <std::size_t N>
Key Pick(Random& random, const std::array<Choice, N>& choices) {
  int total = 0;
  for (const Choice& c : choices) total += c.weight;
  int at = random.Below(total);
  for (const Choice& c : choices) {
    if (at < c.weight) {
      if (c.keys.empty()) return Key::Special(static_cast<SpecialKey>(0x100 + random.Below(30)));
      return Key::Byte(
          static_cast<std::uint8_t>(c.keys[random.Below(static_cast<int>(c.keys.size()))]));
    }
    at -= c.weight;
  }
  return Key::Byte('1');
}

struct Soak {
  Random random{20240607};
  int keys = 0;
  int runs = 0;
  int calculations = 0;
  int breaks = 0;
  std::array<int, 256> errors{};  // ends by error number
  std::size_t early_peak = 0;     // the most heap in use over keys 1000 to 2000
  std::size_t late_peak = 0;      // over the last thousand keys
  std::size_t peak = 0;           // over everything after the first thousand

  void CountReport(const std::string& output) {
    if (output.find("*Break*") != std::string::npos) ++breaks;
    std::size_t at = output.find("(ERR=");
    if (at != std::string::npos) ++errors[std::atoi(output.c_str() + at + 5) & 0xFF];
  }

  void Measure() {
    if (keys < 1000) return;
    peak = std::max(peak, g_live_bytes);
    if (keys < 2000) early_peak = std::max(early_peak, g_live_bytes);
    if (keys >= kKeys - 1000) late_peak = std::max(late_peak, g_live_bytes);
  }

  // One start of the program, fed a key at every wait until the keys run
  // out. A key read (cursor hidden) right after an entry (cursor shown),
  // with nothing written to the console output, is the key after a result.
  void Run() {
    ScriptedPlatform platform;
    bool after_entry = false;
    platform.on_wait = [&](const Console& console) {
      Measure();
      bool in_entry = console.cursor_mark() != CursorMark::kHidden;
      if (after_entry && !in_entry && platform.console_output().empty()) {
        ++calculations;
        EXPECT_NE(RowText(console.text(), 17), std::string(80, ' ')) << "no result at key " << keys;
      }
      after_entry = in_entry;
      if (keys == kKeys || platform.keys_left() > 0) return;
      platform.Press(in_entry ? Pick(random, kEntryKeys) : Pick(random, kMenuKeys));
      ++keys;
    };
    Console console(platform);
    EXPECT_EQ(RunProgram(console), 0);
    EXPECT_EQ(platform.captures(), 1);
    EXPECT_EQ(platform.restores(), 1);
    ++runs;
    CountReport(platform.console_output());
  }
};

TEST(ProgramSoakTest, ThousandsOfCalculationsWithTheHeapFlat) {
  Soak soak;
  while (soak.keys < kKeys) soak.Run();
  std::printf("%d keys, %d starts, %d calculations, %d breaks\n", soak.keys, soak.runs,
              soak.calculations, soak.breaks);
  for (std::size_t n = 0; n < soak.errors.size(); ++n) {
    if (soak.errors[n] > 0) std::printf("error %zu: %d ends\n", n, soak.errors[n]);
  }
  std::printf(
      "heap in use: %zu bytes at most over keys 1000-2000, %zu over the last 1000, "
      "%zu at most after key 1000\n",
      soak.early_peak, soak.late_peak, soak.peak);
  EXPECT_GE(soak.calculations, kKeys / 100);
  // The static texts of screens first seen later, and line buffers that
  // grew to their 255 bytes, may add a few kilobytes; a leak of one block per
  // calculation would add tens.
  EXPECT_LE(soak.peak, soak.early_peak + 4096);
  EXPECT_LE(soak.late_peak, soak.early_peak + 4096);
}

}  // namespace
}  // namespace savings
