// The refusals and their hints: each says why the screen would ask again and
// what to type instead.
#include "cli/command_entry.h"

#include <optional>

#include "cli/options.h"
#include "console/line_buffer.h"

namespace savings {

namespace {

const char* UnitOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kRate: return "%";
    case FieldKind::kYears: return "years";
    case FieldKind::kPrincipal:
    case FieldKind::kFinalAmount: break;
  }
  return "yen";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number such as "0.3", ".05" or "012" at the start of a text, and its
// value written with a digit 1 to 9 first: "3E-1", "5E-2", "12".
struct LeadingDigitForm {
  std::string number;  // the text's number, as typed
  std::string form;    // empty when the number is zero
};

LeadingDigitForm FormOf(std::string_view text) {
  std::size_t at = 0;
  std::string digits;
  int exponent = 0;
  bool point = false;
  for (; at < text.size() && (IsDigit(text[at]) || (text[at] == '.' && !point)); ++at) {
    if (text[at] == '.') {
      point = true;
    } else {
      if (!digits.empty() || text[at] != '0') digits += text[at];
      if (point) --exponent;
    }
  }
  if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
    std::size_t first = at + 1;
    bool negative = first < text.size() && text[first] == '-';
    if (first < text.size() && (text[first] == '+' || negative)) ++first;
    std::size_t end = first;
    while (end < text.size() && IsDigit(text[end]) && end - first < 4) ++end;
    if (end > first) {
      int value = std::stoi(std::string(text.substr(first, end - first)));
      exponent += negative ? -value : value;
      at = end;
    }
  }
  LeadingDigitForm result{std::string(text.substr(0, at)), ""};
  if (digits.empty()) return result;
  // Zeros after the point go; a small positive power of ten is written out.
  while (exponent < 0 && digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (exponent > 0 && exponent <= 6) {
    digits.append(static_cast<std::size_t>(exponent), '0');
    exponent = 0;
  }
  result.form = exponent == 0 ? digits : digits + "E" + std::to_string(exponent);
  return result;
}

bool IsFullWidthDigit(std::string_view text) {
  return text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x82 &&
         static_cast<unsigned char>(text[1]) >= 0x4F && static_cast<unsigned char>(text[1]) <= 0x58;
}

// What to type instead of a value the 1-9 rule refuses.
std::string FirstDigitHint(std::string_view value, FieldKind kind) {
  if (value.empty()) return "; type a number";
  if (value.front() == '-') return "; the screen takes no negative value";
  if (value.front() == '+') return "; type it without the sign";
  if (IsFullWidthDigit(value)) return "; type half-width digits";
  if (!IsDigit(value.front()) && value.front() != '.') return "";
  LeadingDigitForm form = FormOf(value);
  if (form.form.empty()) return "; the screen takes no zero";
  return "; for " + form.number + " " + UnitOf(kind) + " type " + form.form;
}

// The text without the half-width commas and double quotes that made the
// line hold more than one value.
std::string WithoutSeparators(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ',' && c != '"') kept += c;
  }
  return kept;
}

EntryRefused Refused(FieldKind kind, std::string_view text, std::string_view why) {
  std::string shown = text.empty() ? "\"\"" : std::string(text);
  return {std::string(EntryOptionName(kind)) + " " + shown + ": " + std::string(why)};
}

}  // namespace

std::variant<CommandEntry, EntryRefused> EntryOfArgument(FieldKind kind, std::string_view text,
                                                         TextEncoding encoding) {
  std::variant<std::string, Untypable> line = ArgumentToSjis(text, encoding);
  if (auto* untypable = std::get_if<Untypable>(&line))
    return Refused(kind, text, untypable->reason);
  const std::string& sjis = std::get<std::string>(line);
  std::variant<TypedEntry, LineRefusal> taken = EntryOfLine(sjis, kind);
  if (auto* typed = std::get_if<TypedEntry>(&taken))
    return CommandEntry{typed->value_text, typed->entry};
  const LineRefusal& refusal = std::get<LineRefusal>(taken);
  switch (refusal.rule) {
    case EntryRefusal::kTooLong:
      return Refused(kind, text,
                     "an entry holds at most " + std::to_string(LineBuffer::kCapacity) + " bytes");
    case EntryRefusal::kMoreThanOneValue: {
      bool comma = text.find(',') != std::string_view::npos;
      return Refused(
          kind, text,
          std::string(comma ? "a comma ends the entry" : "only blanks may follow a closing quote") +
              "; type " + WithoutSeparators(text));
    }
    case EntryRefusal::kNotDigitOneToNine: break;
  }
  return Refused(
      kind, text,
      "an entry must begin with a digit 1 to 9" + FirstDigitHint(refusal.value_text, kind));
}

}  // namespace savings
