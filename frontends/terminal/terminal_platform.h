// The Platform of the terminal program: raw mode on the terminal, keys
// decoded from its byte sequences, the model drawn on it frame by frame, the
// bell, the console output stream, and the terminal put back at every end
// (also on SIGINT, SIGQUIT, SIGTERM and SIGHUP, even while the terminal reads
// no output) and while stopped. Standard input redirected from a file gives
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
  // How long the line art waits for that answer: frames show the text at
  // once and the line art once the answer is in, or after this wait
  // without it (placed character by character then).
  static constexpr auto kLineArtWait = std::chrono::milliseconds(40);

  // Puts every terminal whose modes were saved into raw mode; throws
  // TerminalError where one refuses.
  void EnterRawModes();
  // Puts back the modes saved (after the output has drained, or at once)
  // and the signal actions; the errno of the first terminal that refused its
  // modes, or 0.
  int PutBackModes(bool drain = true);
  // The last bytes of the screen, for the next flush.
  void PutBackScreen(const Console& console);
  // Stops as SIGTSTP does, with the terminal put back meanwhile.
  void Stop();
  void ShowLocaleNotice(const Console& console);
  void SayScreenNotShown();
  void AskAmbiguousWidth();
  void ReadInput();
  void Decoded(std::vector<InputEvent>& events);
  // Acts on the signals that arrived: a resize redraws, a signal that ends
  // the program puts the terminal back and ends the process by the same
  // signal, SIGTSTP stops it (Stop), and SIGCONT sets raw mode again.
  void HandleSignals(const Console& console);
  void UpdateSize();
  bool TooSmall() const { return columns_ < kColumns || rows_ < kWindowRows; }
  int VisibleRows() const { return rows_ < kRows ? rows_ : kRows; }
  void Draw(const Console& console);
  // Writes what is pending; false where the write was given up: a signal
  // that ends the program came (without a deadline), or the deadline passed.
  bool Flush(std::optional<InputDecoder::Clock::time_point> deadline = std::nullopt);
  bool WriteAll(int fd, std::string_view bytes,
                std::optional<InputDecoder::Clock::time_point> deadline = std::nullopt);
  // Waits for input or a signal, at most until the decoder's deadline or
  // the line art's.
  void WaitForInput();
  // The line art is drawn from the next frame on.
  void EndLineArtWait();

  // Keys held while the terminal is too small, at most; the rest are refused.
  static constexpr std::size_t kHeldKeys = 4096;

  // Set first, before the program opens anything of its own: descriptors
  // 0-2 that were closed now read and write /dev/null.
  bool standard_descriptors_open_;
  // The terminal the screen is drawn on, or -1: a non-blocking file
  // description of its own where the terminal can be opened again.
  int display_fd_ = -1;
  bool owns_display_fd_ = false;
  bool input_is_tty_ = false, output_is_tty_ = false;
  bool input_ended_ = false;
  bool captured_ = false, restored_ = false;
  std::string codeset_;  // of the locale, as the C library names it
  TextEncoding encoding_;
  InputDecoder decoder_;
  TerminalRenderer renderer_;
  std::deque<Key> keys_;
  std::string pending_;      // bytes for the display, written with the next frame
  bool output_cut_ = false;  // a write to the display was given up part way
  int columns_ = kColumns, rows_ = kRows;
  bool showing_too_small_ = false;
  // Until when the answer to the width query is taken; nullopt when none is due.
  std::optional<InputDecoder::Clock::time_point> width_answer_due_;
  // Until when the line art waits for the answer; nullopt once it does not.
  std::optional<InputDecoder::Clock::time_point> line_art_due_;
  TerminalModes modes_;
};

}  // namespace savings
