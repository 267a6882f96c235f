// StderrCapture: while it lives, whatever the process writes to its standard
// error goes into memory instead. The libraries under SDL (ALSA, libwayland
// and the like) write their complaints straight to descriptor 2, where they
// would land before and among the program's own messages; the window takes
// them aside while it calls into them, and shows them only where they say
// why something failed.
#pragma once

#include <string>

namespace savings {

class StderrCapture {
 public:
  // Starts the capture; where it cannot start (no descriptor to spare),
  // standard error is left as it is and Finish returns "".
  StderrCapture();
  // Ends the capture, if Finish has not.
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and returns what was written meanwhile.
  std::string Finish();

 private:
  int memory_ = -1;  // where descriptor 2 points during the capture
  int saved_ = -1;   // descriptor 2 as it was
};

}  // namespace savings
