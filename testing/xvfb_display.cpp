// Xvfb -displayfd: the server writes the display number it took to the pipe
// once it accepts clients, and closes the pipe unwritten when it cannot start.
#include "testing/xvfb_display.h"

#include <poll.h>
#include <unistd.h>

namespace savings {

XvfbDisplay::XvfbDisplay() {
  int ready[2];
  if (pipe(ready) != 0) return;
  ChildSetup setup;
  setup.argv = {"Xvfb", "-displayfd",  std::to_string(ready[1]), "-nolisten", "tcp", "-screen",
                "0",    "1600x1000x24"};
  setup.stderr_file = "/dev/null";
  server_ = std::make_unique<ChildProcess>(setup);
  close(ready[1]);
  std::string number;
  pollfd fd{ready[0], POLLIN, 0};
  char text[16];
  while (number.find('\n') == std::string::npos && poll(&fd, 1, 20000) > 0) {
    ssize_t got = read(ready[0], text, sizeof text);
    if (got <= 0) break;
    number.append(text, static_cast<std::size_t>(got));
  }
  close(ready[0]);
  if (number.empty() || number.back() != '\n') {
    server_.reset();
    return;
  }
  number.pop_back();
  display_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
  if (server_) server_->Terminate();
}

}  // namespace savings
