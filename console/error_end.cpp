// ErrorReport, "*Break*" and the AnyKeyPrompt.
#include "console/error_end.h"

#include <string>

#include "console/shift_jis.h"

namespace savings {

namespace {

constexpr char kLineBreak[] = "\r\n";

// Only when both ends are the console: a pause, typed-ahead keys dropped,
// then one key.
void AnyKeyPrompt(Console& console) {
  Platform& platform = console.platform();
  if (!platform.InputIsConsole() || !platform.OutputIsConsole()) return;
  platform.WriteConsole(console, kLineBreak);
  platform.WriteConsole(console, ProgramText("何かキーを押してください"));
  platform.Pause(console);
  platform.FlushKeys();
  (void)platform.WaitKey(console);
  platform.WriteConsole(console, kLineBreak);
}

}  // namespace

void ReportRunTimeError(Console& console, const RunTimeError& error) {
  std::string report = kLineBreak;
  report += ErrorMessage(error.number);
  report += kLineBreak;
  report += "module=";
  report += kModuleName;
  report += " at address ";
  report += ErrorLocation(error);
  report += kLineBreak;
  console.platform().WriteConsole(console, report);
  AnyKeyPrompt(console);
}

void ReportUserBreak(Console& console) {
  console.platform().FlushKeys();
  console.platform().WriteConsole(console, "*Break*");
  AnyKeyPrompt(console);
}

}  // namespace savings
