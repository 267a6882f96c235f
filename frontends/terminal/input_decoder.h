// Turns the bytes a terminal sends into the keys of the original keyboard:
// control bytes, escape sequences (CSI and SS3, normal and application
// keypad forms, with their modifiers), Alt as GRPH, and typed text as the
// Shift-JIS bytes it stands for; the terminal's cursor-position reports are
// told apart from keys. Pure: bytes and the time they arrived go in,
// keys come out, so the wait that tells a lone ESC from a sequence is
// deterministic under test. It does no I/O.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "console/locale_encoding.h"

namespace savings {

// The terminal's answer to a cursor-position query (CSI 6n): where its
// cursor stood, rows and columns from 1.
struct CursorReport {
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

// A key, input that stands for no key of the original keyboard and is
// answered with the bell (a character without a Shift-JIS form, invalid
// UTF-8, an unknown escape sequence), or a cursor-position report.
struct InputEvent {
  bool refused = false;
  Key key;
  std::optional<CursorReport> report;

  static InputEvent Of(Key k) { return InputEvent{false, k, std::nullopt}; }
  static InputEvent Refused() { return InputEvent{true, Key{}, std::nullopt}; }
  static InputEvent Report(CursorReport r) { return InputEvent{false, Key{}, r}; }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class InputDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // How long an ESC, or a sequence begun, waits for the bytes that would
  // complete it. Terminals send a key's sequence in one write, so a short
  // wait tells the Esc key from the start of a sequence.
  static constexpr Clock::duration kWait = std::chrono::milliseconds(50);

  explicit InputDecoder(TextEncoding encoding) : encoding_(encoding) {}

  // Bytes that arrived at `now`; completed keys are appended to `out`. A
  // sequence left pending from before whose wait has run out is resolved
  // first.
  void Feed(std::string_view bytes, Clock::time_point now, std::vector<InputEvent>& out);
  // Resolves what is pending once its wait has run out at `now`.
  void Expire(Clock::time_point now, std::vector<InputEvent>& out);
  // When Expire must be called at the latest; nullopt when nothing waits.
  std::optional<Clock::time_point> deadline() const;
  // Drops what is pending (typed-ahead keys discarded).
  void Reset() { pending_.clear(); }

 private:
  // Decodes from the front of pending_ while complete keys are there; with
  // `expired`, an incomplete rest is resolved instead of kept.
  void Drain(bool expired, std::vector<InputEvent>& out);

  TextEncoding encoding_;
  std::string pending_;
  Clock::time_point pending_since_{};
};

}  // namespace savings
