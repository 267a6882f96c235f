// What the page's polite live region says, for users of screen readers: the
// result lines when a result shows, the field asked again after a refused
// entry, the console output stream (the error report, "*Break*", the closing
// prompt) and a short word for the bell. It watches the console each time the
// program asks for a key, and the keys it takes; it reads the screen only and
// knows nothing of the program's screens beyond the line entry's cursor
// mark. No browser API here, so it builds and is tested natively.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace savings {

class ScreenAnnouncer {
 public:
  // The word said for the bell.
  static constexpr std::string_view kBellWord = "ビープ";
  // Said before a field that is asked for again.
  static constexpr std::string_view kAskedAgain = "もう一度: ";

  void Bell();
  void ConsoleOutput(std::string_view sjis);
  // The program asks for a key: called before each key is taken, also for
  // keys typed ahead.
  void Waiting(const Console& console);
  void Taken(Key key);

  // What has been gathered since the last call, one announcement a line;
  // empty when there is nothing to say.
  std::string Take();

 private:
  void Say(std::string text);

  std::vector<std::string> pending_;
  std::string output_;        // console output not yet said, as UTF-8
  bool output_seen_ = false;  // the program is at one of its ends
  bool in_entry_ = false;
  bool returned_ = false;  // RETURN was taken in the current entry
  int entry_row_ = 0;      // where the current entry began
};

}  // namespace savings
