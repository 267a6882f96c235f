// The scripted key queue and the recorders.
#include "console/scripted_platform.h"

#include "console/shift_jis.h"

namespace savings {

// Keys wait in keys_ in typing order until WaitKey takes them from the front or FlushKeys drops
// them.
void ScriptedPlatform::Type(std::string_view bytes) {
  for (char c : bytes) keys_.push_back(Key::Byte(static_cast<std::uint8_t>(c)));
}

void ScriptedPlatform::TypeUtf8(std::string_view utf8) { Type(Utf8ToSjis(utf8)); }

void ScriptedPlatform::Press(Key key) { keys_.push_back(key); }

std::optional<Key> ScriptedPlatform::WaitKey(const Console& console) {
  ++waits_;
  // The hook runs before the queue is tested, so keys it adds can answer this wait.
  if (on_wait) on_wait(console);
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void ScriptedPlatform::FlushKeys() {
  keys_.clear();
  // Keys held in after_pause_ join the queue only after clearing, so this flush does not discard
  // them.
  if (!paused_) return;
  keys_.insert(keys_.end(), after_pause_.begin(), after_pause_.end());
  after_pause_.clear();
}

}  // namespace savings
