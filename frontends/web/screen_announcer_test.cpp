// What the live region says over a run of the whole program: keys typed on
// the scripted platform, the announcer told of each wait, key, bell and
// console output as the page's platform tells it. The expected texts are the
// screens' own rows, blanks squeezed.
#include "frontends/web/screen_announcer.h"

#include <gtest/gtest.h>

#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "program/program.h"

namespace savings {
namespace {

class AnnouncedPlatform : public ScriptedPlatform {
 public:
  std::optional<Key> WaitKey(const Console& console) override {
    announcer.Waiting(console);
    std::string said = announcer.Take();
    // Up to the wait after the last key: past it the script's end is the
    // end of input, an error of its own.
    if (!said.empty() && !finished_) announcements.push_back(said);
    if (keys_left() == 0) finished_ = true;
    std::optional<Key> key = ScriptedPlatform::WaitKey(console);
    if (key) announcer.Taken(*key);
    return key;
  }
  void Bell() override {
    ScriptedPlatform::Bell();
    announcer.Bell();
  }
  void WriteConsole(Console& console, std::string_view sjis) override {
    ScriptedPlatform::WriteConsole(console, sjis);
    announcer.ConsoleOutput(sjis);
  }

  ScreenAnnouncer announcer;
  std::vector<std::string> announcements;

 private:
  bool finished_ = false;
};

using Said = std::vector<std::string>;

Said AnnouncementsOf(std::string_view keys, bool ctrl_c = false) {
  AnnouncedPlatform platform;
  platform.Type(keys);
  if (ctrl_c) {
    Key key = Key::Byte(0x03);
    key.ctrl = true;
    platform.Press(key);
    platform.PressAfterPause(Key::Byte('x'));
  }
  Console console(platform);
  RunProgram(console);
  return platform.announcements;
}

TEST(ScreenAnnouncerTest, SaysWhatMattersAndNothingElse) {
  struct {
    const char* what;
    const char* keys;
    Said said;
  } const cases[] = {
      {"menus and accepted fields say nothing",
       "14"
       "1000\r"
       "5\r",
       {}},
      {"the result lines of the annual years screen",
       "14"
       "1000\r"
       "5\r"
       "2000\r"
       "x",
       {"年利率 5 ％ で\n元金 1,000円 を\n2,000円にするには\n14 年かかります"}},
      {"a field refused for its first character is asked again",
       "14"
       "0.5\r",
       {"もう一度: 元金はいくらですか........ 円"}},
      {"a line with a comma: the editor's request",
       "14"
       "1,2\r",
       {"もう一度: 再入力してください"}},
      {"a refused key rings the bell", "9", {"ビープ"}},
  };
  for (const auto& c : cases) EXPECT_EQ(AnnouncementsOf(c.keys), c.said) << c.what;
}

TEST(ScreenAnnouncerTest, SaysTheErrorReportAndTheBreak) {
  // 11^30 times 1E+30 is beyond the largest Single.
  Said report = AnnouncementsOf(
      "11"
      "1E30\r"
      "1000\r"
      "30\r");
  ASSERT_EQ(report.size(), 1u);
  EXPECT_TRUE(
      report[0].starts_with("計算結果がオーバーフローしました(ERR=6) module=PELOR at address "))
      << report[0];
  EXPECT_TRUE(report[0].ends_with(" 何かキーを押してください")) << report[0];

  Said interrupted = AnnouncementsOf(
      "11"
      "12",
      true);
  EXPECT_EQ(interrupted, (Said{"*Break* 何かキーを押してください"}));
}

}  // namespace
}  // namespace savings
