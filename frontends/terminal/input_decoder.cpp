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

// A key with CTRL held: rxvt sends CTRL+arrows as sequences of their own.
constexpr Key Ctrl(Key key) {
  key.ctrl = true;
  return key;
}

// Sequences told apart by their final byte alone: CSI [1;m] X and SS3 [m] X.
constexpr auto kLetterKeys = std::to_array<FinalKey>({
    {'A', Key::Special(SpecialKey::kUp)},
    {'B', Key::Special(SpecialKey::kDown)},
    {'C', Key::Special(SpecialKey::kRight)},
    {'D', Key::Special(SpecialKey::kLeft)},
    {'H', Key::Special(SpecialKey::kHomeClr)},
    {'F', Key::Special(SpecialKey::kHelp)},
    {'P', Key::Special(FunctionKey(1))},
    {'Q', Key::Special(FunctionKey(2))},
    {'R', Key::Special(FunctionKey(3))},
    {'S', Key::Special(FunctionKey(4))},
});

// SS3 only: the application keypad, and rxvt's CTRL+arrows.
constexpr auto kKeypadKeys = std::to_array<FinalKey>({
    {'p', Key::Byte('0')},
    {'q', Key::Byte('1')},
    {'r', Key::Byte('2')},
    {'s', Key::Byte('3')},
    {'t', Key::Byte('4')},
    {'u', Key::Byte('5')},
    {'v', Key::Byte('6')},
    {'w', Key::Byte('7')},
    {'x', Key::Byte('8')},
    {'y', Key::Byte('9')},
    {'M', Key::Byte('\r')},
    {'j', Key::Byte('*')},
    {'k', Key::Byte('+')},
    {'m', Key::Byte('-')},
    {'n', Key::Byte('.')},
    {'o', Key::Byte('/')},
    {'X', Key::Byte('=')},
    {'I', Key::Byte('\t')},
    {'a', Ctrl(Key::Special(SpecialKey::kUp))},
    {'b', Ctrl(Key::Special(SpecialKey::kDown))},
    {'c', Ctrl(Key::Special(SpecialKey::kRight))},
    {'d', Ctrl(Key::Special(SpecialKey::kLeft))},
});

// CSI only: back-tab, and rxvt's SHIFT+arrows.
constexpr auto kCsiLetterKeys = std::to_array<FinalKey>({
    {'Z', Key::Byte('\t')},
    {'a', Key::Special(SpecialKey::kUp)},
    {'b', Key::Special(SpecialKey::kDown)},
    {'c', Key::Special(SpecialKey::kRight)},
    {'d', Key::Special(SpecialKey::kLeft)},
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
    if (entry.number == number) return Key::Special(entry.key);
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

// No key sends a parameter past this (F10 is 21, the modifiers stop at 16);
// digits beyond it make the sequence no key, before the number can overflow.
constexpr int kLargestParameter = 9999;

// Appends a decimal digit to a parameter; false once it is past the largest.
bool AddDigit(int& value, char digit) {
  if (value > kLargestParameter) return false;  // past it already: kept there
  value = value * 10 + (digit - '0');
  return value <= kLargestParameter;
}

// The numeric parameters of a CSI sequence; sub-parameters after ':' are
// dropped. nullopt for a private form (<, =, >, ?), which no key sends, and
// for a parameter too large to be a key's.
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
      if (!in_sub && index < values.size() && !AddDigit(values[index], c)) return std::nullopt;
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
    Emit(final >= 'A' && final <= 'E' ? std::optional(Key::Special(FunctionKey(final - 'A' + 1)))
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
  bool fits = true;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') fits = AddDigit(modifier, s[i++]) && fits;
  if (i == s.size()) return Unfinished(s, expired, out);
  char final = s[i];
  std::optional<Key> key = FindFinal(kLetterKeys, final);
  if (!key) key = FindFinal(kKeypadKeys, final);
  if (!fits) key = std::nullopt;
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
// bytes; an ill-formed sequence is refused as a whole.
Step DecodeTypedUtf8(std::string_view s, bool expired, std::vector<InputEvent>& out) {
  Utf8Sequence sequence = NextUtf8(s);
  if (sequence.cut_short && !expired) return 0;  // the rest is on its way
  if (sequence.code_point) {
    EmitSjis(*sequence.code_point, out);
  } else {
    out.push_back(InputEvent::Refused());
  }
  return sequence.length;
}

}  // namespace

void InputDecoder::Drain(bool expired, std::vector<InputEvent>& out) {
  while (!pending_.empty()) {
    std::string_view s = pending_;
    std::uint8_t first = At(s, 0);
    Step step = 1;
    if (first == kEsc) {
      step = DecodeEscape(s, expired, out);
    } else if (first >= 0x80 && encoding_ == TextEncoding::kUtf8) {
      step = DecodeTypedUtf8(s, expired, out);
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
  // The wait runs from the arrival of the first byte still pending. When all
  // that is left came in this feed, a new sequence began now; when older
  // bytes are still there, their wait goes on, so a sequence sent a byte at
  // a time cannot put off its end for ever.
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
