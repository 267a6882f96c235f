// `savings plan --svg FILE` run as the real executable: the picture lands
// whole in the file beside the answer, replaces what was there, and a write
// that cannot happen leaves the old file and no temporary one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

class PlanChartFile : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/plan-chart-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  ProcessResult Plan(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {SAVINGS_EXE, "plan"});
    return RunProcess(arguments);
  }
  fs::path folder_;
};

TEST_F(PlanChartFile, WritesTheChartBesideTheAnswerAndReplacesAnOldOne) {
  fs::path chart = folder_ / "chart.svg";
  std::ofstream(chart) << "old";
  // 1,000 at 10 % a year for 3 years: 1,331.
  ProcessResult run = Plan({"final", "--principal", "1000", "--rate", "10", "--years", "3",
                            "--json", "--svg", chart.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\"value\": 1331.0,"), std::string::npos) << run.out;
  std::string svg = Read(chart);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg.substr(0, 80);
  EXPECT_EQ(Count(svg, "<g class=\"bar\">"), 3u);
  EXPECT_NE(svg.find("1,331 yen"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  // A new file's usual rights, not mkstemp's owner-only ones.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(chart).permissions()) & 0777, 0666 & ~mask);
}

TEST_F(PlanChartFile, AFailedWriteLeavesTheOldFileAndNoAnswerWritesNone) {
  // The target is a folder: the rename fails, the temporary file goes.
  fs::path taken = folder_ / "taken";
  fs::create_directory(taken);
  std::ofstream(taken / "inside") << "kept";
  ProcessResult run =
      Plan({"final", "--rate", "1", "--years", "2", "--principal", "5", "--svg", taken.string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("savings: --svg: " + taken.string() + ": "), std::string::npos) << run.err;
  EXPECT_EQ(Read(taken / "inside"), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  // No folder to write in.
  run = Plan({"final", "--rate", "1", "--years", "2", "--svg", (folder_ / "none/c.svg").string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;

  // No answer (nothing paid in, no rate: never reached), no picture.
  fs::path chart = folder_ / "never.svg";
  run = Plan({"years", "--rate", "0", "--final", "100", "--svg", chart.string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(fs::exists(chart));

  // A control byte of the path is escaped in the message.
  run = Plan(
      {"final", "--rate", "1", "--years", "2", "--svg", (folder_ / "none/\x1b[2J.svg").string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("none/\\x1b[2J.svg: "), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);

  // Twice, or with --batch, is refused.
  run = Plan({"final", "--rate", "1", "--years", "2", "--svg", "a", "--svg", "b"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("--svg: given twice"), std::string::npos) << run.err;
  run = Plan({"--batch", "--svg", (folder_ / "b.svg").string()});
  EXPECT_EQ(run.exit_code, 2);
}

// Balances far beyond the doubles (a rate of 225 % with 9 yen withdrawn a
// year over 999 years: 4·3.25 − 9 = 4, the balance stays at 4 yen, but the
// years' figures cancel and overflow): the answer and a picture that an
// XML reader takes, no "nan" nor "inf" in it.
TEST_F(PlanChartFile, APlanWhoseYearsOverflowStillGetsItsChart) {
  fs::path chart = folder_ / "chart.svg";
  ProcessResult run = Plan({"rate", "--principal", "4", "--deposit", "-9", "--years", "999",
                            "--final", "9", "--svg", chart.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Rate: 225 % a year (effective yearly rate 225 %)\n", 0), 0u) << run.out;
  std::string svg = Read(chart);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(std::system(("xmllint --noout '" + chart.string() + "'").c_str()), 0);
}

// Under a Shift-JIS locale the answer is printed in Shift-JIS (CP932) and
// the picture, an XML file without an encoding declaration, is UTF-8.
TEST_F(PlanChartFile, ThePictureIsUtf8UnderAShiftJisLocale) {
  TempFolder locales("plan-chart-locales");
  ProcessOptions sjis;
  sjis.lang = "ja_JP.SJIS";
  sjis.locale_path = locales.path();
  ASSERT_TRUE(MakeLocale(locales.path(), "SHIFT_JIS", "ja_JP", "ja_JP.SJIS"));
  fs::path chart = folder_ / "chart.svg";
  ProcessResult run = RunProcess({SAVINGS_EXE, "plan", "final", "--principal", "1000", "--rate",
                                  "10", "--years", "3", "--svg", chart.string()},
                                 sjis);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // 最終金額 in Shift-JIS.
  EXPECT_EQ(run.out.rfind("\x8d\xc5\x8f\x49\x8b\xe0\x8a\x7a: 1,331 ", 0), 0u) << run.out;
  std::string svg = Read(chart);
  EXPECT_NE(svg.find("<title id=\"plan-chart-title\">毎年末の残高</title>"), std::string::npos)
      << svg.substr(0, 400);
  EXPECT_EQ(std::system(("xmllint --noout '" + chart.string() + "'").c_str()), 0);
}

// /dev/stdout is the program's standard output, after the answer's words;
// a device stays the device it was. Where this process may mount (root),
// /dev is a tmpfs of a mount namespace of its own, holding a null device
// made for the test, so that a fault replaces that one and not the
// machine's.
TEST_F(PlanChartFile, StandardOutputAndDevicesAreWrittenNotReplaced) {
  ProcessResult run = Plan(
      {"final", "--principal", "1000", "--rate", "10", "--years", "3", "--svg", "/dev/stdout"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::size_t svg = run.out.find("<svg xmlns=");
  ASSERT_NE(svg, std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(0, svg).find("1,331"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - 7), "</svg>\n");

  std::string devices = "mount -t tmpfs tmpfs /dev && mknod -m 666 /dev/null c 1 3 && ";
  ProcessResult probe = RunProcess({"/usr/bin/unshare", "-m", "/bin/sh", "-c", devices + "true"});
  if (probe.exit_code != 0) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && *ci != '\0')
      FAIL() << "no private /dev could be made (it needs root), and CI is set: " << probe.err;
    GTEST_SKIP() << "a private /dev needs root: " << probe.err;
  }
  std::ofstream(folder_ / "keys") << "1";
  std::string exe = SAVINGS_EXE;
  std::string script = devices + exe +
                       " plan final --rate 1 --years 2 --principal 5 --svg /dev/null; echo "
                       "rc=$?; " +
                       exe + " replay '" + (folder_ / "keys").string() +
                       "' --png /dev/null >/dev/null; echo rc=$?; stat -c '%F %a' /dev/null";
  run = RunProcess({"/usr/bin/unshare", "-m", "/bin/sh", "-c", script});
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("rc=0\nrc=0\ncharacter special file 666\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace savings
