// The CP932 table generated at build time, looked up both ways.
#include "console/shift_jis.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <unordered_map>
#include <vector>

namespace savings {

namespace {

// Converts between CP932 codes, Unicode and UTF-8 on top of one generated list, stored as runs of
// consecutive codes. ForEachMapping walks that list to fill two tables, each built on first use
// and then kept: one indexed by code, one sorted by code point. The text converters cut their
// input into characters, look each one up there and append the result. Typed text and program text
// share the decoder NextUtf8 but treat a character without a mapping differently: the first counts
// it, the second asserts.
struct SjisRun {
  std::uint16_t first;
  std::uint16_t count;
};

#include "generated/sjis_table.inc"

// Calls `visit(code, code_point)` for every code of the table, in order.
template <typename Visit>
void ForEachMapping(Visit visit) {
  // Carries on from run to run, since the code points lie in one flat array: after a first run of
  // 3 codes, the second run starts at kSjisCodePoints[3].
  std::size_t next = 0;
  for (const SjisRun& run : kSjisRuns) {
    for (unsigned i = 0; i < run.count; ++i) {
      visit(static_cast<SjisCode>(run.first + i), char32_t{kSjisCodePoints[next++]});
    }
  }
}

// Direct index by code: 0 means no mapping (no character maps to U+0000).
const std::vector<char32_t>& ForwardTable() {
  static const std::vector<char32_t> table = [] {
    // One slot for each 16-bit value, so SjisToUnicode can index with any SjisCode without a range
    // check.
    std::vector<char32_t> t(0x10000, 0);
    ForEachMapping([&](SjisCode code, char32_t code_point) { t[code] = code_point; });
    return t;
  }();
  return table;
}

struct Mapping {
  SjisCode code;
  char32_t code_point;
};

// Canonical mappings sorted by code point.
const std::vector<Mapping>& ReverseTable() {
  static const std::vector<Mapping> table = [] {
    std::vector<Mapping> t;
    ForEachMapping([&](SjisCode code, char32_t code_point) {
      // The binary search needs kSjisNonCanonical in ascending order. U+2252 has the codes 0x81E0
      // and 0x8790; if both stayed, the lookup could return either, as std::sort does not keep the
      // order of equal elements.
      if (!std::binary_search(std::begin(kSjisNonCanonical), std::end(kSjisNonCanonical), code)) {
        t.push_back({code, code_point});
      }
    });
    std::sort(t.begin(), t.end(),
              [](const Mapping& a, const Mapping& b) { return a.code_point < b.code_point; });
    return t;
  }();
  return table;
}

}  // namespace

std::optional<char32_t> SjisToUnicode(SjisCode code) {
  // Control codes stand for themselves. Code 0 must be answered before the lookup, where a 0 means
  // no mapping.
  if (code < 0x20) return code;
  char32_t cp = ForwardTable()[code];
  if (cp == 0) return std::nullopt;
  return cp;
}

std::optional<SjisCode> UnicodeToSjis(char32_t code_point) {
  if (code_point < 0x20) return static_cast<SjisCode>(code_point);
  const auto& table = ReverseTable();
  auto it = std::lower_bound(table.begin(), table.end(), code_point,
                             [](const Mapping& m, char32_t cp) { return m.code_point < cp; });
  // The search stops at the first entry not below code_point, which may be the end or a larger
  // code point.
  if (it == table.end() || it->code_point != code_point) return std::nullopt;
  return it->code;
}

namespace {

// The length a lead byte announces; 0 for a byte that cannot lead (a
// continuation byte, C0 and C1 which could only start overlong forms, and
// F5-FF which could only start values past U+10FFFF).
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether the byte after the lead keeps the sequence well-formed: E0 and F0
// would be overlong below A0 and 90, ED past 9F would be a surrogate, F4
// past 8F beyond U+10FFFF.
bool SecondByteFits(std::uint8_t lead, std::uint8_t second) {
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  return second >= low && second <= high;
}

}  // namespace

Utf8Sequence NextUtf8(std::string_view s) {
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = at(0);
  const std::size_t length = Utf8Length(lead);
  // Taking one byte even here keeps the callers' loops moving.
  if (length == 0) return {std::nullopt, 1, false};
  // Counts the bytes accepted so far. For F0 9F 98 E3 it stops at 3, and E3 is left to start the
  // next sequence.
  std::size_t good = 1;
  while (good < length && good < s.size() &&
         (good == 1 ? SecondByteFits(lead, at(1)) : (at(good) & 0xC0) == 0x80)) {
    ++good;
  }
  // When every byte was accepted and the text simply ended, more input could complete the
  // sequence: E3 81 gives good 2 of size 2, so cut_short is true.
  if (good < length) return {std::nullopt, good, good == s.size()};
  // The mask keeps the lead's payload bits, 0x0F for length 3. E5 86 86 starts as 5, then becomes
  // 0x146 and 0x5186.
  char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (at(i) & 0x3F);
  return {code_point, length, false};
}

// `pos` must be below the size of `s`, because NextUtf8 reads a first byte. The cut_short flag is
// dropped, so an unfinished tail counts as ill-formed.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
  Utf8Sequence sequence = NextUtf8(s.substr(pos));
  pos += sequence.length;
  return sequence.code_point;
}

TypedText TypedTextToSjis(std::string_view utf8) {
  TypedText typed;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> code_point = DecodeUtf8(utf8, pos);
    std::optional<std::string> bytes = code_point ? SjisBytes(*code_point) : std::nullopt;
    if (bytes) {
      typed.sjis += *bytes;
    } else {
      ++typed.refused;
    }
  }
  return typed;
}

std::optional<std::string> SjisBytes(char32_t code_point) {
  std::optional<SjisCode> code = UnicodeToSjis(code_point);
  if (!code) return std::nullopt;
  std::string bytes;
  // The lead byte goes first: 0x8140 becomes 81 40, while 0xB1 gives its low byte alone.
  if (IsTwoByte(*code)) bytes.push_back(static_cast<char>(*code >> 8));
  bytes.push_back(static_cast<char>(*code & 0xFF));
  return bytes;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
    // Where asserts are compiled out, the fallbacks below put a question mark in place of the bad
    // piece.
    assert(cp.has_value() && "invalid UTF-8 in a program text");
    std::optional<std::string> bytes = SjisBytes(cp.value_or(U'?'));
    assert(bytes.has_value() && "program text without a Shift-JIS form");
    out += bytes.value_or("?");
  }
  return out;
}

std::string_view ProgramText(const char* utf8_literal) {
  // Entries are never erased, and the map does not move its elements when it grows, so the views
  // handed out stay valid.
  static std::unordered_map<const char*, std::string> converted;
  auto [entry, inserted] = converted.try_emplace(utf8_literal);
  if (inserted) entry->second = Utf8ToSjis(utf8_literal);
  return entry->second;
}

// Expects a code point up to U+10FFFF that is no surrogate; neither is checked. U+FFFD takes the
// three-byte branch and gives EF BF BD.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  for (std::size_t i = 0; i < sjis.size();) {
    const SjisChar c = CharacterAt(sjis, i);
    // A pair without a mapping becomes a single U+FFFD, since both of its bytes are consumed
    // together.
    AppendUtf8(out, SjisToUnicode(c.code).value_or(U'\uFFFD'));
    i += c.length;
  }
  return out;
}

}  // namespace savings
