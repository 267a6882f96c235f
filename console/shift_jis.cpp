// The CP932 table generated at build time, looked up both ways.
#include "console/shift_jis.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <unordered_map>
#include <vector>

namespace savings {

namespace {

struct Mapping {
  std::uint16_t code;
  std::uint32_t code_point;
  std::uint8_t canonical;
};

constexpr Mapping kTable[] = {
#include "generated/sjis_table.inc"
};

// Direct index by code: 0 means no mapping (no character maps to U+0000).
const std::vector<char32_t>& ForwardTable() {
  static const std::vector<char32_t> table = [] {
    std::vector<char32_t> t(0x10000, 0);
    for (const Mapping& m : kTable) t[m.code] = m.code_point;
    return t;
  }();
  return table;
}

// Canonical mappings sorted by code point.
const std::vector<Mapping>& ReverseTable() {
  static const std::vector<Mapping> table = [] {
    std::vector<Mapping> t;
    for (const Mapping& m : kTable) {
      if (m.canonical) t.push_back(m);
    }
    std::sort(t.begin(), t.end(),
              [](const Mapping& a, const Mapping& b) { return a.code_point < b.code_point; });
    return t;
  }();
  return table;
}

}  // namespace

std::optional<char32_t> SjisToUnicode(SjisCode code) {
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
  if (it == table.end() || it->code_point != code_point) return std::nullopt;
  return it->code;
}

std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos++);
  int extra = lead < 0x80           ? 0
              : (lead >> 5) == 0x6  ? 1
              : (lead >> 4) == 0xE  ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  if (extra < 0) return std::nullopt;
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i, ++pos) {
    if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(pos) & 0x3F);
  }
  return cp;
}

std::optional<std::string> SjisBytes(char32_t code_point) {
  std::optional<SjisCode> code = UnicodeToSjis(code_point);
  if (!code) return std::nullopt;
  std::string bytes;
  if (IsTwoByte(*code)) bytes.push_back(static_cast<char>(*code >> 8));
  bytes.push_back(static_cast<char>(*code & 0xFF));
  return bytes;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
    assert(cp.has_value() && "invalid UTF-8 in a program text");
    std::optional<std::string> bytes = SjisBytes(cp.value_or(U'?'));
    assert(bytes.has_value() && "program text without a Shift-JIS form");
    out += bytes.value_or("?");
  }
  return out;
}

std::string_view ProgramText(const char* utf8_literal) {
  static std::unordered_map<const char*, std::string> converted;
  auto [entry, inserted] = converted.try_emplace(utf8_literal);
  if (inserted) entry->second = Utf8ToSjis(utf8_literal);
  return entry->second;
}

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
    AppendUtf8(out, SjisToUnicode(c.code).value_or(U'\uFFFD'));
    i += c.length;
  }
  return out;
}

}  // namespace savings
