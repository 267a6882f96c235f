// The value rules of a line entry, on Shift-JIS characters so that a trail
// byte is never taken for a blank, a quote or a comma.
#include "console/line_value.h"

#include "console/shift_jis.h"

namespace savings {

namespace {

// Blanks before a value and after its closing quote.
bool IsBlank(SjisCode code) {
  return code == ' ' || code == '\t' || code == '\n' || code == kFullWidthSpace;
}

// Blanks cut from the end of an unquoted value: spaces only.
bool IsSpace(SjisCode code) { return code == ' ' || code == kFullWidthSpace; }

// The first byte at or after `at` whose character does not satisfy `pred`.
template <typename Pred>
std::size_t Skip(std::string_view line, std::size_t at, Pred pred) {
  while (at < line.size()) {
    SjisChar c = CharacterAt(line, at);
    if (!pred(c.code)) break;
    at += c.length;
  }
  return at;
}

bool OnlyBlanksFrom(std::string_view line, std::size_t at) {
  return Skip(line, at, IsBlank) == line.size();
}

std::optional<std::string> QuotedValue(std::string_view line, std::size_t open) {
  std::size_t first = open + 1;
  std::size_t close = Skip(line, first, [](SjisCode code) { return code != '"'; });
  std::string value(line.substr(first, close - first));
  if (close == line.size() || OnlyBlanksFrom(line, close + 1)) return value;
  return std::nullopt;
}

std::optional<std::string> PlainValue(std::string_view line, std::size_t first) {
  std::size_t comma = Skip(line, first, [](SjisCode code) { return code != ','; });
  if (comma < line.size()) return std::nullopt;
  // The value ends after its last character that is not a space.
  std::size_t end = first;
  for (std::size_t at = first; at < line.size();) {
    SjisChar c = CharacterAt(line, at);
    at += c.length;
    if (!IsSpace(c.code)) end = at;
  }
  return std::string(line.substr(first, end - first));
}

}  // namespace

std::optional<std::string> ValueOfLine(std::string_view line) {
  std::size_t first = Skip(line, 0, IsBlank);
  if (first < line.size() && line[first] == '"') return QuotedValue(line, first);
  return PlainValue(line, first);
}

}  // namespace savings
