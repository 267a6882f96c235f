// `savings replay` against the scripted platform: for each key file, the
// executable's 25 rows and console output equal the screen the scripted
// program showed at its last wait for the same bytes, and --png equals the
// rasteriser's picture of that moment.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "frontends/raster/png_file.h"
#include "frontends/raster/rasteriser.h"
#include "program/program.h"
#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

struct Expected {
  std::string rows;  // 25 lines, trailing blanks trimmed
  std::string console_output;
  RasterPicture picture;
};

std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The program on the scripted platform with the bytes as redirected input;
// the screen is read and drawn at every wait, the last one kept.
Expected ScriptedRun(const std::string& keys) {
  ScriptedPlatform platform;
  platform.set_input_is_console(false);
  platform.set_output_is_console(false);
  platform.Type(keys);
  Expected expected;
  platform.on_wait = [&](const Console& console) {
    expected.rows.clear();
    for (int row = 1; row <= kRows; ++row)
      expected.rows += Trimmed(RowText(console.text(), row)) + "\n";
    Rasterise(console, expected.picture);
  };
  Console console(platform);
  EXPECT_EQ(RunProgram(console), 0);
  expected.console_output = SjisToUtf8(platform.console_output());
  return expected;
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(Replay, MatchesTheScriptedScreenAndPicture) {
  struct Case {
    const char* name;
    std::string keys;
    const char* shows;  // a text of the screen, so a blank screen cannot pass
  };
  const Case cases[] = {
      {"empty file", "", "処理番号を選択して下さい"},
      {"annual final amount, then the command bar", "111000\r5\r10\r ", "円になります"},
      {"ends in BS on the command bar", "111000\r5\r10\r \b", "完全終了"},
      {"monthly years, input ends in an entry", "341000\r5\r", "年換算利率は、何％ですか"},
      {"error 13 from a percent sign", "111000\r5.5%\r", "年利率は、何％ですか"},
      {"CTRL+C in an entry", "11123\x03", "元金はいくらですか"},
      {"a comma asks again", "111,2\r", "再入力してください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("replay_test");
    std::string keys_file = folder.File("replay_keys"), png_file = folder.File("replay.png");
    std::ofstream(keys_file, std::ios::binary) << c.keys;
    ProcessResult run = RunProcess({SAVINGS_EXE, "replay", keys_file, "--png", png_file});
    Expected expected = ScriptedRun(c.keys);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(expected.rows.find(c.shows), std::string::npos) << expected.rows;
    std::string console_text = WithoutCarriageReturns(expected.console_output);
    if (!console_text.empty() && console_text.back() != '\n') console_text += '\n';
    EXPECT_EQ(run.out, expected.rows + console_text);
    std::optional<RasterPicture> picture = ReadPng(png_file);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(*picture == expected.picture);
  }
}

TEST(Replay, ReportsAndBreakFollowTheScreen) {
  TempFolder folder("replay_test");
  std::string keys_file = folder.File("replay_error_keys");
  std::ofstream(keys_file, std::ios::binary) << "111000\r5.5%\r";
  ProcessResult error = RunProcess({SAVINGS_EXE, "replay", keys_file});
  EXPECT_EQ(error.exit_code, 0);
  // Row 25 of the screen, the report's first line break, then its lines.
  EXPECT_NE(error.out.find("\n\n変数,式の型が一致しません(ERR=13)\nmodule=PELOR    at address "),
            std::string::npos)
      << error.out;
  std::ofstream(keys_file, std::ios::binary) << "11123\x03";
  ProcessResult brk = RunProcess({SAVINGS_EXE, "replay", keys_file});
  EXPECT_EQ(brk.out.substr(brk.out.size() - 9), "\n*Break*\n");
}

TEST(Replay, KeysFromStandardInput) {
  TempFolder folder("replay_test");
  std::string keys_file = folder.File("replay_stdin_keys");
  std::ofstream(keys_file, std::ios::binary) << "2";
  ProcessResult run = RunProcess({SAVINGS_EXE, "replay", "-"}, InputFrom(keys_file));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, ScriptedRun("2").rows);
}

TEST(Replay, FilesThatCannotBeUsedFail) {
  TempFolder folder("replay_test");
  std::string missing = folder.File("no_such_keys_file");
  ProcessResult unread = RunProcess({SAVINGS_EXE, "replay", missing});
  EXPECT_EQ(unread.exit_code, 1);
  EXPECT_EQ(unread.out, "");
  EXPECT_EQ(unread.err, "savings: cannot read " + missing + ": No such file or directory\n");

  std::string keys_file = folder.File("replay_png_keys");
  std::ofstream(keys_file, std::ios::binary) << "";
  ProcessResult unwritten =
      RunProcess({SAVINGS_EXE, "replay", keys_file, "--png", "/nonexistent-dir/x.png"});
  EXPECT_EQ(unwritten.exit_code, 1);
  EXPECT_EQ(unwritten.err, "savings: cannot write /nonexistent-dir/x.png\n");
}

}  // namespace
}  // namespace savings
