// A Platform for tests, the fuzzer and the benchmarks: keys come from a
// script, and the bell, the console output and the console state calls are
// recorded. When the script runs out, input has ended.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace savings {

class ScriptedPlatform : public Platform {
 public:
  // Keys as text: every byte is one key.
  void Type(std::string_view bytes);
  // Keys given as UTF-8 text, each character typed as its Shift-JIS bytes.
  void TypeUtf8(std::string_view utf8);
  void Press(Key key);
  void Press(SpecialKey key) { Press(Key::Special(key)); }

  // Called with the console each time the program waits for a key, before
  // the key is taken.
  std::function<void(const Console&)> on_wait;

  std::optional<Key> WaitKey(const Console& console) override;
  void Bell() override { ++bells_; }
  void WriteConsole(Console&, std::string_view sjis) override { console_output_ += sjis; }
  void Pause(const Console&) override {
    ++pauses_;
    paused_ = true;
  }
  void FlushKeys() override;
  bool InputIsConsole() const override { return input_is_console_; }
  bool OutputIsConsole() const override { return output_is_console_; }
  void CaptureConsole(const Console&) override { ++captures_; }
  void RestoreConsole(const Console&) override { ++restores_; }

  void set_input_is_console(bool value) { input_is_console_ = value; }
  void set_output_is_console(bool value) { output_is_console_ = value; }
  // A key typed after the closing prompt's pause: the flush that follows the
  // pause does not discard it.
  void PressAfterPause(Key key) { after_pause_.push_back(key); }

  // 64 bits: an endless input (replay of /dev/zero) waits and rings without
  // end.
  long long bells() const { return bells_; }
  long long waits() const { return waits_; }
  int pauses() const { return pauses_; }
  int captures() const { return captures_; }
  int restores() const { return restores_; }
  std::size_t keys_left() const { return keys_.size(); }
  const std::string& console_output() const { return console_output_; }

 private:
  std::deque<Key> keys_;
  std::vector<Key> after_pause_;
  bool paused_ = false;
  std::string console_output_;
  bool input_is_console_ = true;
  bool output_is_console_ = true;
  long long bells_ = 0, waits_ = 0;
  int pauses_ = 0, captures_ = 0, restores_ = 0;
};

}  // namespace savings
