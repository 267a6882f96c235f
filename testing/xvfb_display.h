// A private X display for a test: Xvfb started on a display number it
// chooses itself among the free ones, ready once it has said which, and
// stopped when the test is done.
#pragma once

#include <memory>
#include <string>

#include "testing/child_process.h"

namespace savings {

class XvfbDisplay {
 public:
  // Starts Xvfb with one 1600x1000 screen and waits until it accepts
  // clients (at most 20 s).
  XvfbDisplay();
  ~XvfbDisplay();

  // ":N" once Xvfb is ready; empty when it could not start.
  const std::string& display() const { return display_; }
  bool ready() const { return !display_.empty(); }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace savings
