// The one interface through which the console model reaches the outside:
// keys in, the bell, the console output stream, and the console's own state.
// Each front-end (terminal, window, browser, scripted tests) implements it.
#pragma once

#include <optional>
#include <string_view>

#include "console/key.h"

namespace savings {

class Console;

class Platform {
 public:
  virtual ~Platform() = default;

  // Draws `console` and waits for the next key; keys typed ahead are kept in
  // order. nullopt once input has ended (redirected input at its end, or a
  // terminal that has gone away). Waiting must not burn CPU.
  virtual std::optional<Key> WaitKey(const Console& console) = 0;

  // Sounds the console bell once.
  virtual void Bell() = 0;

  // Writes Shift-JIS bytes to the console output stream at its own output
  // position (error reports, "*Break*", the closing prompt). CR and LF move
  // that position.
  virtual void WriteConsole(std::string_view sjis) = 0;

  // The short pause before the closing prompt waits for its key.
  virtual void Pause() = 0;

  // Discards every key typed ahead.
  virtual void FlushKeys() = 0;

  // Whether standard input / standard output are the console rather than a
  // file or a pipe. With redirected input, keys are the input's bytes.
  virtual bool InputIsConsole() const = 0;
  virtual bool OutputIsConsole() const = 0;

  // Captures the console state at start-up and puts it back at the end; each
  // is called exactly once per run.
  virtual void CaptureConsole() = 0;
  virtual void RestoreConsole() = 0;
};

}  // namespace savings
