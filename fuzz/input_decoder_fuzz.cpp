// The terminal's input decoder over any bytes arriving at any times. The
// first byte picks the encoding (even: UTF-8, odd: Shift-JIS); then come
// steps, each a delay in milliseconds (one byte), a length (one byte) and
// that many bytes, fed at the clock moved on by the delay. A length of 0
// only resolves what has waited long enough. Checked: every key is a byte or
// a key of the original keyboard, no more events come out than bytes went
// in, the deadline never lies beyond one wait from the last feed, and once
// the wait has run out after the last bytes nothing is left pending.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "frontends/terminal/input_decoder.h"

namespace {

using savings::InputDecoder;
using savings::InputEvent;

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckEvents(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    if (event.refused) continue;
    Check(event.key.code <= static_cast<std::uint16_t>(savings::SpecialKey::kHelp));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  const auto encoding =
      data[0] % 2 == 0 ? savings::TextEncoding::kUtf8 : savings::TextEncoding::kShiftJis;
  InputDecoder decoder(encoding);
  InputDecoder::Clock::time_point now{};
  std::vector<InputEvent> events;
  std::size_t fed = 0;
  for (std::size_t at = 1; at + 2 <= size;) {
    now += std::chrono::milliseconds(data[at]);
    std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    if (bytes.empty()) {
      decoder.Expire(now, events);
    } else {
      decoder.Feed(bytes, now, events);
      fed += bytes.size();
    }
    if (auto deadline = decoder.deadline()) Check(*deadline <= now + InputDecoder::kWait);
  }
  decoder.Expire(now + InputDecoder::kWait, events);
  Check(!decoder.deadline().has_value());
  CheckEvents(events);
  Check(events.size() <= fed);
  return 0;
}
