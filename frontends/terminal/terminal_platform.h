// The Platform of the terminal program: raw mode on the terminal, keys
// decoded from its byte sequences, the model drawn on it frame by frame, the
// bell, the console output stream, and the terminal put back at every end
// (also on SIGTERM and SIGHUP). Standard input redirected from a file gives
// its bytes as keys while the display still goes to the terminal.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/terminal/input_decoder.h"
#include "frontends/terminal/raw_mode.h"
#include "frontends/terminal/terminal_renderer.h"

namespace savings {

// The terminal could not be set up (the signal pipe, raw mode): the program
// ends with the terminal as it was found and this message.
struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform();
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  std::optional<Key> WaitKey(const Console& console) override;
  void Bell() override { pending_ += '\a'; }
  void WriteConsole(Console& console, std::string_view sjis) override;
  void Pause(const Console& console) override;
  void FlushKeys() override;
  bool InputIsConsole() const override { return input_is_tty_; }
  bool OutputIsConsole() const override { return output_is_tty_; }
  // Throws TerminalError where the signal pipe or raw mode cannot be set up,
  // and later where raw mode cannot be set again after a stop.
  void CaptureConsole(const Console& console) override;
  void RestoreConsole(const Console& console) override;

 private:
  // How long the answer to the width query is waited for: a terminal answers
  // at once, a remote one within a round trip.
  static constexpr auto kWidthAnswerWait = std::chrono::seconds(2);

  // Puts every terminal whose modes were saved into raw mode; throws
  // TerminalError where one refuses.
  void EnterRawModes();
  // Puts back the modes saved and the signal actions; the errno of the first
  // terminal that refused its modes, or 0.
  int PutBackModes();
  void ShowLocaleNotice(const Console& console);
  void SayScreenNotShown();
  void AskAmbiguousWidth();
  void ReadInput();
  void Decoded(std::vector<InputEvent>& events);
  // Acts on the signals that arrived: a resize redraws, SIGTERM and SIGHUP
  // put the terminal back and end the process by the same signal.
  void HandleSignals(const Console& console);
  void UpdateSize();
  bool TooSmall() const { return columns_ < kColumns || rows_ < kWindowRows; }
  int VisibleRows() const { return rows_ < kRows ? rows_ : kRows; }
  void Draw(const Console& console);
  void Flush();
  void WriteAll(int fd, std::string_view bytes);
  // Waits for input or a signal, at most until the decoder's deadline.
  void WaitForInput();

  int display_fd_ = -1;  // the terminal the screen is drawn on, or -1
  bool owns_display_fd_ = false;
  bool input_is_tty_ = false, output_is_tty_ = false;
  bool input_ended_ = false;
  bool captured_ = false, restored_ = false;
  std::string codeset_;  // of the locale, as the C library names it
  TextEncoding encoding_;
  InputDecoder decoder_;
  TerminalRenderer renderer_;
  std::deque<Key> keys_;
  std::string pending_;  // bytes for the display, written with the next frame
  int columns_ = kColumns, rows_ = kRows;
  bool showing_too_small_ = false;
  // Until when the answer to the width query is taken; nullopt when none is due.
  std::optional<InputDecoder::Clock::time_point> width_answer_due_;
  TerminalModes modes_;
};

}  // namespace savings
