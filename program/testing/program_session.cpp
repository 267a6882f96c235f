// ProgramSession: RunProgram with the cursor noted at every wait.
#include "program/testing/program_session.h"

#include "console/screen_text.h"
#include "program/program.h"

namespace savings {

// Plays the program to its end while a hook overwrites the cursor position at every wait, so the
// last one remains. The console outlives the run, and Row and At read it afterwards.
ProgramSession& ProgramSession::Run() {
  platform.on_wait = [this](const Console& c) {
    cursor_row = c.text().cursor_row();
    cursor_column = c.text().cursor_column();
  };
  exit_code = RunProgram(console);
  return *this;
}

std::string ProgramSession::Row(int row, int first, int last) const {
  return RowText(console.text(), row, first, last);
}

std::string ProgramSession::At(int row, int column, int width) const {
  return TextAt(console.text(), row, column, width);
}

}  // namespace savings
