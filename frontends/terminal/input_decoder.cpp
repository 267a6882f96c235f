// The byte-sequence tables and the decoding loop of InputDecoder.
#include "frontends/terminal/input_decoder.h"

#include <array>
#include <cstdint>

#include "console/shift_jis.h"

namespace savings {

namespace {

constexpr char kEsc = 0x1B;

std::uint8_t At(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// Backspace arrives as DEL (0x7F) from most terminals and as BS from some;
// both are the BS key of the original keyboard.
Key ByteKey(std::uint8_t byte) { return Key::Byte(byte == 0x7F ? 0x08 : byte); }

struct FinalKey {
  char final;
  Key key;
};

constexpr Key Special(SpecialKey key, bool ctrl = false) {
  return Key{static_cast<std::uint16_t>(key), ctrl, false};
}
constexpr Key Char(char c) { return Key{static_cast<std::uint8_t>(c)}; }

// Sequences told apart by their final byte alone: CSI [1;m] X and SS3 [m] X.
constexpr auto kLetterKeys = std::to_array<FinalKey>({
    {'A', Special(SpecialKey::kUp)},
    {'B', Special(SpecialKey::kDown)},
    {'C', Special(SpecialKey::kRight)},
    {'D', Special(SpecialKey::kLeft)},
    {'H', Special(SpecialKey::kHomeClr)},
    {'F', Special(SpecialKey::kHelp)},
    {'P', Special(FunctionKey(1))},
    {'Q', Special(FunctionKey(2))},
    {'R', Special(FunctionKey(3))},
    {'S', Special(FunctionKey(4))},
});

// SS3 only: the application keypad, and rxvt's CTRL+arrows.
constexpr auto kKeypadKeys = std::to_array<FinalKey>({
    {'p', Char('0')},
    {'q', Char('1')},
    {'r', Char('2')},
    {'s', Char('3')},
    {'t', Char('4')},
    {'u', Char('5')},
    {'v', Char('6')},
    {'w', Char('7')},
    {'x', Char('8')},
    {'y', Char('9')},
    {'M', Char('\r')},
    {'j', Char('*')},
    {'k', Char('+')},
    {'m', Char('-')},
    {'n', Char('.')},
    {'o', Char('/')},
    {'X', Char('=')},
    {'I', Char('\t')},
    {'a', Special(SpecialKey::kUp, true)},
    {'b', Special(SpecialKey::kDown, true)},
    {'c', Special(SpecialKey::kRight, true)},
    {'d', Special(SpecialKey::kLeft, true)},
});

// CSI only: back-tab, and rxvt's SHIFT+arrows.
constexpr auto kCsiLetterKeys = std::to_array<FinalKey>({
    {'Z', Char('\t')},
    {'a', Special(SpecialKey::kUp)},
    {'b', Special(SpecialKey::kDown)},
    {'c', Special(SpecialKey::kRight)},
    {'d', Special(SpecialKey::kLeft)},
});

struct NumberKey {
  int number;
  SpecialKey key;
};

// CSI n ~ (VT220 style; 25-34 are SHIFT+F3-F10 on the Linux console and rxvt).
constexpr auto kTildeKeys = std::to_array<NumberKey>({
    {1, SpecialKey::kHomeClr}, {2, SpecialKey::kIns},      {3, SpecialKey::kDel},
    {4, SpecialKey::kHelp},    {5, SpecialKey::kRollDown}, {6, SpecialKey::kRollUp},
    {7, SpecialKey::kHomeClr}, {8, SpecialKey::kHelp},     {11, FunctionKey(1)},
    {12, FunctionKey(2)},      {13, FunctionKey(3)},       {14, FunctionKey(4)},
    {15, FunctionKey(5)},      {17, FunctionKey(6)},       {18, FunctionKey(7)},
    {19, FunctionKey(8)},      {20, FunctionKey(9)},       {21, FunctionKey(10)},
    {25, ShiftFunctionKey(3)}, {26, ShiftFunctionKey(4)},  {28, ShiftFunctionKey(5)},
    {29, ShiftFunctionKey(6)}, {31, ShiftFunctionKey(7)},  {32, ShiftFunctionKey(8)},
    {33, ShiftFunctionKey(9)}, {34, ShiftFunctionKey(10)},
});

template <typename Table>
std::optional<Key> FindFinal(const Table& table, char final) {
  for (const FinalKey& entry : table) {
    if (entry.final == final) return entry.key;
  }
  return std::nullopt;
}

std::optional<Key> FindTilde(int number) {
  for (const NumberKey& entry : kTildeKeys) {
    if (entry.number == number) return Special(entry.key);
  }
  return std::nullopt;
}

// Applies the xterm modifier parameter (1 + shift 1, alt 2, ctrl 4, meta 8):
// SHIFT turns F1-F10 into SHIFT+F1-F10, Alt and Meta are GRPH.
Key WithModifiers(Key key, int modifier) {
  int bits = modifier > 1 ? modifier - 1 : 0;
  if ((bits & 1) && key.IsFunctionKey() &&
      key.code < static_cast<std::uint16_t>(SpecialKey::kShiftF1)) {
    key.code = static_cast<std::uint16_t>(key.code + 10);
  }
  if (bits & (2 | 8)) key.grph = true;
  if (bits & 4) key.ctrl = true;
  return key;
}

// The numeric parameters of a CSI sequence; sub-parameters after ':' are
// dropped. nullopt for a private form (<, =, >, ?), which no key sends.
std::optional<std::array<int, 2>> Parameters(std::string_view params) {
  std::array<int, 2> values{0, 0};
  std::size_t index = 0;
  bool in_sub = false;
  for (char c : params) {
    if (c == ';') {
      ++index;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9') {
      if (!in_sub && index < values.size()) values[index] = values[index] * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return values;
}

// The key of a complete CSI sequence with its parameter bytes and final byte.
std::optional<Key> CsiKey(std::string_view params, char final) {
  std::optional<std::array<int, 2>> values = Parameters(params);
  if (!values) return std::nullopt;
  auto [first, modifier] = *values;
  switch (final) {
    case '~':
      if (auto key = FindTilde(first)) return WithModifiers(*key, modifier);
      return std::nullopt;
    case '^':  // rxvt: CTRL
    case '@':  // rxvt: CTRL+SHIFT
      if (auto key = FindTilde(first)) return WithModifiers(*key, final == '^' ? 5 : 6);
      return std::nullopt;
    default: break;
  }
  if (first > 1) return std::nullopt;
  if (auto key = FindFinal(kLetterKeys, final)) return WithModifiers(*key, modifier);
  if (auto key = FindFinal(kCsiLetterKeys, final)) return WithModifiers(*key, modifier);
  return std::nullopt;
}

// CSI row ; column R is a cursor-position report where no key has that form:
// CSI 1 ; m R is F3 with modifiers m, so a report counts only from row 2.
std::optional<CursorReport> Report(std::string_view params, char final) {
  if (final != 'R' || params.find(';') == std::string_view::npos) return std::nullopt;
  std::optional<std::array<int, 2>> values = Parameters(params);
  if (!values || (*values)[0] < 2 || (*values)[1] < 1) return std::nullopt;
  return CursorReport{(*values)[0], (*values)[1]};
}

// How many bytes one decoding step took; 0 when the front is incomplete.
using Step = std::size_t;

void Emit(std::optional<Key> key, std::vector<InputEvent>& out) {
  out.push_back(key ? InputEvent::Of(*key) : InputEvent::Refused());
}

// A sequence that has not ended with the bytes there are: kept while its wait
// runs. Then ESC [ or ESC O alone is Alt+[ or Alt+O; anything longer is a
// sequence cut short.
Step Unfinished(std::string_view s, bool expired, std::vector<InputEvent>& out) {
  if (!expired) return 0;
  if (s.size() == 2) {
    out.push_back(InputEvent::Of(Key{At(s, 1), false, true}));
  } else {
    Emit(std::nullopt, out);
  }
  return s.size();
}

// ESC [ ...: parameter bytes, intermediate bytes, a final byte. The Linux
// console's F1-F5 are ESC [ [ A to E.
Step DecodeCsi(std::string_view s, bool expired, std::vector<InputEvent>& out) {
  if (s.size() > 2 && s[2] == '[') {
    if (s.size() < 4) return Unfinished(s, expired, out);
    char final = s[3];
    Emit(final >= 'A' && final <= 'E' ? std::optional(Special(FunctionKey(final - 'A' + 1)))
                                      : std::nullopt,
         out);
    return 4;
  }
  std::size_t i = 2;
  while (i < s.size() && At(s, i) >= 0x30 && At(s, i) <= 0x3F) ++i;
  std::size_t params_end = i;
  while (i < s.size() && At(s, i) >= 0x20 && At(s, i) <= 0x2F) ++i;
  if (i == s.size()) return Unfinished(s, expired, out);
  std::uint8_t final = At(s, i);
  if (final < 0x40 || final > 0x7E) {  // not a sequence after all
    Emit(std::nullopt, out);
    return i;
  }
  bool has_intermediate = params_end != i;
  std::string_view params = s.substr(2, params_end - 2);
  if (auto report = Report(params, static_cast<char>(final)); report && !has_intermediate) {
    out.push_back(InputEvent::Report(*report));
    return i + 1;
  }
  Emit(has_intermediate ? std::nullopt : CsiKey(params, static_cast<char>(final)), out);
  return i + 1;
}

// ESC O [modifier digits] final: the keypad-transmit forms of terminfo.
Step DecodeSs3(std::string_view s, bool expired, std::vector<InputEvent>& out) {
  std::size_t i = 2;
  int modifier = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') modifier = modifier * 10 + (s[i++] - '0');
  if (i == s.size()) return Unfinished(s, expired, out);
  char final = s[i];
  std::optional<Key> key = FindFinal(kLetterKeys, final);
  if (!key) key = FindFinal(kKeypadKeys, final);
  Emit(key ? std::optional(WithModifiers(*key, modifier)) : std::nullopt, out);
  return i + 1;
}

Step DecodeEscape(std::string_view s, bool expired, std::vector<InputEvent>& out) {
  if (s.size() == 1) {
    if (!expired) return 0;
    out.push_back(InputEvent::Of(Key::Byte(0x1B)));
    return 1;
  }
  if (s[1] == '[') return DecodeCsi(s, expired, out);
  if (s[1] == 'O') return DecodeSs3(s, expired, out);
  std::uint8_t next = At(s, 1);
  if (next == 0x1B || next >= 0x80) {  // the Esc key itself, then more
    out.push_back(InputEvent::Of(Key::Byte(0x1B)));
    return 1;
  }
  Key key = ByteKey(next);  // Alt+key is GRPH+key
  key.grph = true;
  out.push_back(InputEvent::Of(key));
  return 2;
}

// The length a UTF-8 lead byte announces, 0 for a byte that cannot lead.
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether the byte after the lead keeps the sequence well-formed (no
// overlong forms, no surrogates, nothing past U+10FFFF).
bool SecondByteFits(std::uint8_t lead, std::uint8_t second) {
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  return second >= low && second <= high;
}

void EmitSjis(char32_t code_point, std::vector<InputEvent>& out) {
  std::optional<std::string> bytes = SjisBytes(code_point);
  if (!bytes) {
    out.push_back(InputEvent::Refused());
    return;
  }
  for (char byte : *bytes)
    out.push_back(InputEvent::Of(Key::Byte(static_cast<std::uint8_t>(byte))));
}

// One character typed as UTF-8 (an input method's text), as its Shift-JIS
// bytes; a malformed sequence is refused as a whole.
Step DecodeUtf8(std::string_view s, bool expired, std::vector<InputEvent>& out) {
  std::size_t length = Utf8Length(At(s, 0));
  std::size_t good = 1;
  while (good < length && good < s.size() &&
         (good == 1 ? SecondByteFits(At(s, 0), At(s, 1)) : (At(s, good) & 0xC0) == 0x80)) {
    ++good;
  }
  if (length == 0 || good < length) {
    if (good == s.size() && length != 0 && !expired) return 0;  // the rest is on its way
    out.push_back(InputEvent::Refused());
    return good;
  }
  char32_t code_point = At(s, 0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (At(s, i) & 0x3F);
  EmitSjis(code_point, out);
  return length;
}

}  // namespace

void InputDecoder::Drain(bool expired, std::vector<InputEvent>& out) {
  while (!pending_.empty()) {
    std::string_view s = pending_;
    std::uint8_t first = At(s, 0);
    Step step = 1;
    if (first == kEsc) {
      step = DecodeEscape(s, expired, out);
    } else if (first >= 0x80 && encoding_ == TerminalEncoding::kUtf8) {
      step = DecodeUtf8(s, expired, out);
    } else {
      out.push_back(InputEvent::Of(ByteKey(first)));
    }
    if (step == 0) return;
    pending_.erase(0, step);
  }
}

void InputDecoder::Feed(std::string_view bytes, Clock::time_point now,
                        std::vector<InputEvent>& out) {
  Expire(now, out);
  pending_ += bytes;
  Drain(false, out);
  if (!pending_.empty() && pending_.size() <= bytes.size()) pending_since_ = now;
}

void InputDecoder::Expire(Clock::time_point now, std::vector<InputEvent>& out) {
  if (pending_.empty() || now - pending_since_ < kWait) return;
  Drain(true, out);
}

std::optional<InputDecoder::Clock::time_point> InputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + kWait;
}

}  // namespace savings
