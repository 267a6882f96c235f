// `savings plan --batch` through the real executable: results agreeing with
// the single command to the last bit, the dialects of spreadsheets and data
// tools each with its output written by hand, a record out for each record
// in, every refusal's line, numbers that go round, the jobs, and hostile
// input, a full disk and a closed pipe.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_process.h"

namespace savings {
namespace {

using Args = std::vector<std::string>;

class PlanBatchTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("plan_batch_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  ProcessResult Plan(Args args, const ProcessOptions& options = {}) {
    args.insert(args.begin(), {SAVINGS_EXE, "plan"});
    return RunProcess(args, options);
  }
  ProcessResult Batch(const std::string& csv, Args more = {}) {
    Args args{"--batch", Write("in.csv", csv), "--quiet"};
    args.insert(args.end(), more.begin(), more.end());
    return Plan(args);
  }
  // A shell line, for pipes and limits.
  ProcessResult Shell(const std::string& line) { return RunProcess({"/bin/bash", "-c", line}); }

  std::filesystem::path folder_;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST_F(PlanBatchTest, EveryResultIsTheSingleCommandsToTheLastBit) {
  struct Row {
    std::string csv;  // solve,principal,deposit,rate,years,final,per_year,begin,tax
    Args args;
  };
  const Row rows[] = {
      {"final,1000,100,10,3,,,,",
       {"final", "--principal", "1000", "--deposit", "100", "--rate", "10", "--years", "3"}},
      {"final,,0.01,10,1,,31536000,,",
       {"final", "--deposit", "0.01", "--rate", "10", "--years", "1", "--per-year", "31536000"}},
      {"rate,,1000,,30,\"1,000,000\",12,,",
       {"rate", "--deposit", "1000", "--years", "30", "--final", "1,000,000", "--monthly"}},
      {"principal,,250,3.25,17.5,5000000,12,1,20.315",
       {"principal", "--deposit", "250", "--rate", "3.25", "--years", "17.5", "--final", "5000000",
        "--monthly", "--begin", "--tax", "20.315"}},
      {"deposit,10000,,0.002,40,2000000,365,yes,",
       {"deposit", "--principal", "10000", "--rate", "0.002", "--years", "40", "--final", "2000000",
        "--per-year", "365", "--begin"}},
      {"years,123456.78,-500,-1.5,,100000,4,,",
       {"years", "--principal", "123456.78", "--deposit", "-500", "--rate", "-1.5", "--final",
        "100000", "--per-year", "4"}},
      {"rate,100,,,0.25,100.01,52,,",
       {"rate", "--principal", "100", "--years", "0.25", "--final", "100.01", "--per-year", "52"}},
  };
  std::string csv = "solve,principal,deposit,rate,years,final,per_year,begin,tax\n";
  for (const Row& row : rows) csv += row.csv + "\n";
  ProcessResult batch = Batch(csv);
  ASSERT_EQ(batch.exit_code, 0) << batch.err;
  std::vector<std::string> lines = SplitLines(batch.out);
  ASSERT_EQ(lines.size(), std::size(rows) + 1);
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    const std::string& line = lines[r + 1];
    ASSERT_EQ(line.substr(0, rows[r].csv.size() + 1), rows[r].csv + ",") << line;
    ASSERT_EQ(line.substr(line.size() - 3), ",,,") << line;  // no second rate, no error
    std::string result = line.substr(rows[r].csv.size() + 1);
    double batch_value = std::strtod(result.c_str(), nullptr);
    Args args = rows[r].args;
    args.push_back("--json");
    ProcessResult single = Plan(args);
    double single_value = nlohmann::json::parse(single.out)["result"]["value"].get<double>();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(batch_value), std::bit_cast<std::uint64_t>(single_value))
        << line << " against " << single_value;
  }
}

// 1000 yen at 10 % for three years is 1331; a deposit of 100 at 10 % for
// two years is 210; 100 yen, −230 a year, ending at −362 in two years is
// 100·x² − 230·x − 230 = −362 with x = 1 + rate, x = 1.1 or 1.2.
TEST_F(PlanBatchTest, TheDialectsOfSpreadsheetsAndDataTools) {
  struct Case {
    const char* dialect;
    std::string in, out;
  };
  const Case cases[] = {
      {"Excel's CSV UTF-8: a byte-order mark, CR LF, the last line without its end",
       "\xEF\xBB\xBFsolve,principal,rate,years\r\nfinal,1000,10,3\r\nprincipal,,10,3\r\n"
       "final,1000,10,3",
       "solve,principal,rate,years,result,result_2,error,message\n"
       "final,1000,10,3,1331,,,\n"
       "principal,,10,3,,,missing_final,needed to solve for principal\n"
       "final,1000,10,3,1331,,,\n"},
      {"TRUE and FALSE, headers in capitals with blanks",
       "SOLVE, Deposit ,RATE,Years,Begin\nfinal,100,10,2,FALSE\nfinal,100,10,2,TRUE\n"
       "final,100,10,2,True\n",
       "SOLVE, Deposit ,RATE,Years,Begin,result,result_2,error,message\n"
       "final,100,10,2,FALSE,210,,,\nfinal,100,10,2,TRUE,231,,,\nfinal,100,10,2,True,231,,,\n"},
      {"pandas: an unnamed index, 12.0 and 1000.0 for whole numbers",
       ",solve,principal,rate,years,per_year\n0,final,1000.0,10.0,3.0,1.0\n"
       "1,final,1000.0,12.0,1.0,12.0\n",
       ",solve,principal,rate,years,per_year,result,result_2,error,message\n"
       "0,final,1000.0,10.0,3.0,1.0,1331,,,\n"
       // 1000·1.01^12 = 1126.825030131969720661201, to the shortest double.
       "1,final,1000.0,12.0,1.0,12.0,1126.8250301319697,,,\n"},
      {"quoted cells: commas, quotes, a line break, a cell quoted for nothing",
       "name,solve,principal,rate,years\n\"Ito, \"\"Ken\"\"\",final,\"1,000\",10,3\n"
       "\"two\r\nlines\",\"final\",1000,10,3\n",
       "name,solve,principal,rate,years,result,result_2,error,message\n"
       "\"Ito, \"\"Ken\"\"\",final,\"1,000\",10,3,1331,,,\n"
       "\"two\r\nlines\",\"final\",1000,10,3,1331,,,\n"},
      {"two rates: the one nearest zero, then the other",
       "solve,principal,deposit,years,final\nrate,100,-230,2,-362\n",
       "solve,principal,deposit,years,final,result,result_2,error,message\n"
       "rate,100,-230,2,-362,10,20,,\n"},
  };
  for (const Case& c : cases) {
    ProcessResult batch = Batch(c.in);
    EXPECT_EQ(batch.err, "") << c.dialect;
    EXPECT_EQ(batch.out, c.out) << c.dialect;
  }
}

TEST_F(PlanBatchTest, FullWidthCellsAreTaken) {
  ProcessResult batch = Batch(
      "solve,deposit,rate,years,per_year\n"
      "final,３００００,０％,２,１２\n"
      "final,\"３０，０００\",０．０,２,１２\n");
  EXPECT_EQ(batch.exit_code, 0) << batch.err;
  EXPECT_EQ(batch.out,
            "solve,deposit,rate,years,per_year,result,result_2,error,message\n"
            "final,３００００,０％,２,１２,720000,,,\n"
            "final,\"３０，０００\",０．０,２,１２,720000,,,\n");
}

TEST_F(PlanBatchTest, EveryRecordGivesOneRecordInTheHeadersWidth) {
  ProcessResult batch = Batch(
      "customer_id,solve,rate,years,final,begin\r\n"
      "a1,final,5,10,,\r\n"
      "\r\n"
      "a2,rate,,3,-5,\r\n"
      "a3,final,5E-1,10,,\r\n"
      "a4,years,5,,,\r\n"
      "a5,final,5,10\r\n"
      "a6,final,5,10,,,99,100\r\n"
      "a7,final,5,\"10,\"x,,\r\n"
      "a8,speed,5,10,,\r\n"
      "a9,final,5,10,,maybe\r\n"
      "\"=HYPERLINK(\"\"x\"\")\",final, 5 , 10 , , 1\r\n"
      "@a,final,-5,1,,\r\n"
      " ");
  EXPECT_EQ(batch.exit_code, 1);
  EXPECT_EQ(batch.out,
            "customer_id,solve,rate,years,final,begin,result,result_2,error,message\n"
            "a1,final,5,10,,,0,,,\n"
            ",,,,,,,,blank,a blank line\n"
            "a2,rate,,3,-5,,,,no_rate,No rate gives this final amount.\n"
            "a3,final,5E-1,10,,,,,bad_rate,\"a yearly rate in percent, such as 0.5, -1.25 or "
            "2%\"\n"
            "a4,years,5,,,,,,missing_final,needed to solve for years\n"
            "a5,final,5,10,,,,,bad_row,4 cells where the header has 6\n"
            "a6,final,5,10,,,,,bad_row,8 cells where the header has 6\n"
            "a7,final,5,\"10,x\",,,,,bad_quote,a quote out of place\n"
            "a8,speed,5,10,,,,,bad_solve,\"say final, principal, deposit, rate or years\"\n"
            "a9,final,5,10,,maybe,,,bad_begin,\"1, true, yes or begin; 0, false, no or end\"\n"
            "\"=HYPERLINK(\"\"x\"\")\",final, 5 , 10 , , 1,0,,,\n"
            "@a,final,-5,1,,,0,,,\n"
            ",,,,,,,,blank,a blank line\n");
}

TEST_F(PlanBatchTest, EachRefusalHasItsLine) {
  struct Case {
    std::string csv, err;
  };
  const Case cases[] = {
      {"solve,princpal\nfinal,5\n", "unknown column \"princpal\": is it \"principal\"?"},
      {"Solve,RATES\n", "unknown column \"RATES\": is it \"rate\"?"},
      {"solve,per-year\n", "unknown column \"per-year\": is it \"per_year\"?"},
      {"rate,Rate\n", "column \"rate\" named twice"},
      {"solve,\"rate\"x\n", "the header is not CSV: a quote out of place"},
      {"", "the CSV needs a header line"},
      {"\n \n", "the CSV needs a header line"},
      {std::string(2'000'000, ','), "the header is longer than 1,048,576 bytes"},
      {"rate,RATE\x1b\n", "unknown column \"RATE\\x1b\": is it \"rate\"?"},
  };
  for (const Case& c : cases) {
    ProcessResult batch = Batch(c.csv);
    EXPECT_EQ(batch.exit_code, 2) << c.err;
    EXPECT_EQ(batch.out, "") << c.err;
    EXPECT_EQ(batch.err, "savings: --batch: " + c.err + "\n");
  }
  // Names near the batch's own that are columns of their own.
  ProcessResult kept = Batch("date,name,max,solve\n2027-01-01,x,y,final\n");
  EXPECT_EQ(kept.out,
            "date,name,max,solve,result,result_2,error,message\n"
            "2027-01-01,x,y,final,,,missing_rate,needed to solve for final\n");
  ProcessResult missing = Plan({"--batch", (folder_ / "none.csv").string()});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, "savings: --batch: " + (folder_ / "none.csv").string() +
                             ": No such file or directory\n");
  ProcessResult unreadable = Plan({"--batch", folder_.string()});
  EXPECT_EQ(unreadable.exit_code, 1);
  EXPECT_EQ(unreadable.err, "savings: --batch: cannot read the input\n");
}

// The header's names as CSV has them: quoted, with "" for a quote, blanks
// inside the quotes or around a name without them; a column of its own
// with quotes in its name passes through. 1000·1.1³ = 1331.
TEST_F(PlanBatchTest, HeaderNamesQuotedAndWithBlanks) {
  ProcessResult taken = Batch(
      "\"solve\",\" Principal \", RATE ,\"years\",\"\"\"id\"\"\"\n"
      "final,1000,10,3,7\n");
  EXPECT_EQ(taken.exit_code, 0) << taken.err;
  EXPECT_EQ(taken.out,
            "\"solve\",\" Principal \", RATE ,\"years\",\"\"\"id\"\"\""
            ",result,result_2,error,message\n"
            "final,1000,10,3,7,1331,,,\n");
  ProcessResult quote = Batch("solve,\"ra\"\"te\"\nfinal,5\n");
  EXPECT_EQ(quote.exit_code, 2);
  EXPECT_EQ(quote.err, "savings: --batch: unknown column \"ra\"te\": is it \"rate\"?\n");
  ProcessResult twice = Batch("\"rate\", rate \n5,5\n");
  EXPECT_EQ(twice.exit_code, 2);
  EXPECT_EQ(twice.err, "savings: --batch: column \"rate\" named twice\n");
}

TEST_F(PlanBatchTest, StandardInputOrAFileAndTheCountsAtTheEnd) {
  std::string path = Write("in.csv", "solve,rate,years\nfinal,5,1\nfinal,,1\n\n");
  const std::string expected =
      "solve,rate,years,result,result_2,error,message\nfinal,5,1,0,,,\n"
      "final,,1,,,missing_rate,needed to solve for final\n,,,,,blank,a blank line\n";
  for (const Args& args : {Args{"--batch"}, Args{"--batch", "-"}, Args{"--batch", path}}) {
    ProcessResult batch = Plan(args, InputFrom(path));
    EXPECT_EQ(batch.exit_code, 1);
    EXPECT_EQ(batch.out, expected);
    EXPECT_EQ(batch.err, "savings: --batch: rows read 3, answered 1, without an answer 2\n");
  }
  ProcessResult quiet = Plan({"--batch", path, "--quiet"});
  EXPECT_EQ(quiet.out, expected);
  EXPECT_EQ(quiet.err, "");
}

TEST_F(PlanBatchTest, OutputIsPutInPlaceWholeOrNotAtAll) {
  std::string in = Write("in.csv", "solve,rate,years\nfinal,5,1\n");
  const std::string answered = "solve,rate,years,result,result_2,error,message\nfinal,5,1,0,,,\n";
  std::string target = Write("answers.csv", "old answers\n");
  std::filesystem::permissions(target, std::filesystem::perms(0640));
  ProcessResult done = Plan({"--batch", in, "--output", target, "--quiet"});
  EXPECT_EQ(done.exit_code, 0) << done.err;
  EXPECT_EQ(done.out, "");
  std::ifstream written(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), answered);
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
  // Refused, unreadable, or written to a full disk: the old file stays and
  // nothing is left beside it.
  std::string refused = Write("refused.csv", "solve,princpal\n");
  const Args failures[] = {{"--batch", refused, "--output", target},
                           {"--batch", folder_.string(), "--output", target}};
  for (const Args& args : failures) {
    ProcessResult failed = Plan(args);
    EXPECT_NE(failed.exit_code, 0);
    std::ifstream kept(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), answered);
  }
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) files += entry.exists();
  EXPECT_EQ(files, 3u);  // in.csv, answers.csv, refused.csv
  // A device is written in place and stays a device.
  ProcessResult full = Plan({"--batch", in, "--output", "/dev/full", "--quiet"});
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_EQ(full.err, "savings: --batch: cannot write the output: No space left on device\n");
  ProcessResult null = Plan({"--batch", in, "--output", "/dev/null"});
  EXPECT_EQ(null.exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  ProcessResult nowhere = Plan({"--batch", in, "--output", (folder_ / "no/such.csv").string()});
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_EQ(nowhere.err, "savings: --batch: " + (folder_ / "no/such.csv").string() +
                             ": No such file or directory\n");
}

// Random plans of every kind; their results, fed back in as principals of
// plans that keep the principal (rate 0, a year), come out as they went in.
TEST_F(PlanBatchTest, NumbersGoRound) {
  std::mt19937 random(2027);
  std::string csv = "solve,principal,deposit,rate,years,final,per_year\n";
  const char* solves[] = {"final", "principal", "deposit", "rate", "years"};
  for (int i = 0; i < 100000; ++i) {
    std::ostringstream row;
    row.precision(10);
    double principal = std::uniform_real_distribution<>(0, 1e7)(random);
    double deposit = std::uniform_real_distribution<>(-1e4, 1e5)(random);
    double rate = std::uniform_real_distribution<>(-5, 20)(random);
    double years = std::uniform_real_distribution<>(0.5, 60)(random);
    double final_amount = std::uniform_real_distribution<>(1e3, 1e9)(random);
    const char* solve = solves[i % 5];
    row << solve << ',' << principal << ',' << deposit << ',' << (i % 5 == 3 ? 0 : 1) * rate << ','
        << (i % 5 == 4 ? 0 : 1) * years << ',' << final_amount << ",12\n";
    csv += row.str();
  }
  ProcessResult first = Batch(csv);
  ASSERT_NE(first.exit_code, 2) << first.err;
  std::vector<std::string> results;
  for (const std::string& line : SplitLines(first.out)) {
    // ...,result,result_2,error,message: the messages here hold no comma
    // unquoted before the result.
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == ',')
        cells.emplace_back();
      else
        cells.back() += c;
    }
    if (cells.size() < 11) continue;
    for (const std::string& number : {cells[7], cells[8]})
      if (!number.empty() && number != "result" && number != "result_2") results.push_back(number);
  }
  ASSERT_GT(results.size(), 50000u);
  std::string again = "solve,principal,rate,years\n";
  for (const std::string& number : results) {
    ASSERT_EQ(number.find_first_of("eE"), std::string::npos) << number;
    again += "final," + number + ",0,1\n";
  }
  ProcessResult second = Batch(again);
  ASSERT_EQ(second.exit_code, 0) << second.err;
  std::vector<std::string> lines = SplitLines(second.out);
  ASSERT_EQ(lines.size(), results.size() + 1);
  for (std::size_t i = 0; i < results.size(); ++i)
    ASSERT_EQ(lines[i + 1], "final," + results[i] + ",0,1," + results[i] + ",,,");
}

TEST_F(PlanBatchTest, AnyNumberOfJobsWritesTheSameBytes) {
  std::string csv = "id,solve,principal,deposit,rate,years,final\n";
  for (int i = 0; i < 30000; ++i) {
    csv += std::to_string(i) + (i % 3 ? ",final," : ",rate,") + std::to_string(1000 + i) + ",50," +
           (i % 3 ? std::to_string(i % 17) : "") + ",10," + (i % 3 ? "" : "100000") + "\n";
    if (i % 1000 == 7) csv += "\n";
  }
  ProcessResult one = Batch(csv, {"--jobs", "1"});
  ASSERT_EQ(SplitLines(one.out).size(), 30031u);
  for (const char* jobs : {"2", "7", "16"}) {
    ProcessResult many = Batch(csv, {"--jobs", jobs});
    EXPECT_EQ(many.exit_code, one.exit_code);
    EXPECT_TRUE(many.out == one.out) << jobs << " jobs";
  }
}

// The input is read 256 KiB at a time and handed on in blocks cut where a
// read ends, at the last record's end; a line feed in a quoted cell ends no
// record. Across the end of each read lies a record whose last byte before
// it is, in turn, a line feed in quotes, the first quote of a "" pair, a
// closing quote, the record's own line feed, and the CR of a CR LF. Every
// record is `final` at 5 % for a year with no principal: 0.
TEST_F(PlanBatchTest, RecordsAreWholeWhereverTheReadsEnd) {
  constexpr std::size_t kRead = 1 << 18;
  std::string csv = "note,solve,rate,years\n";
  std::string expected = "note,solve,rate,years,result,result_2,error,message\n";
  auto add = [&](const std::string& record, const char* line_end) {
    csv += record + line_end;
    expected += record + ",0,,,\n";
  };
  for (std::size_t read = 1; read <= 5; ++read) {
    for (int i = 0; read * kRead - csv.size() >= 80; ++i)
      add("p" + std::to_string(i) + ",final,5,1", "\n");
    std::size_t before = read * kRead - csv.size();  // the record's bytes in this read
    const std::string a(before - 2, 'a');
    if (read == 1) add('"' + a + "\nb\",final,5,1", "\n");
    if (read == 2) add('"' + a + "\"\"c\",final,5,1", "\n");
    if (read == 3) add('"' + a + "\",final,5,1", "\n");
    if (read == 4) add('"' + std::string(before - 13, 'd') + "\",final,5,1", "\n");
    if (read == 5) add(std::string(before - 11, 'e') + ",final,5,1", "\r\n");
  }
  add("last,final,5,1", "\n");
  csv += "\"tail\nend\",final,5,1";
  expected += "\"tail\nend\",final,5,1,0,,,\n";
  for (const char* jobs : {"1", "5"}) {
    ProcessResult batch = Batch(csv, {"--jobs", jobs});
    EXPECT_EQ(batch.exit_code, 0) << jobs << " jobs: " << batch.err;
    EXPECT_TRUE(batch.out == expected) << jobs << " jobs";
  }
}

// Records far shorter than their lines (blank ones under a header of 50,000
// columns) give 100 MB of lines from 2 kB; they are written as they are
// answered, not held.
TEST_F(PlanBatchTest, ShortRecordsUnderAWideHeaderKeepMemoryBounded) {
  std::string csv = "c";
  for (int i = 1; i < 50'000; ++i) csv += ",c";
  csv += '\n' + std::string(2000, '\n');
  std::string in = Write("wide.csv", csv);
  for (const char* jobs : {"1", "4"}) {
    // Lengths of the lines out: the header's 99,999 bytes and the added
    // columns' 30; a blank row's 49,999 commas and ",,,blank,a blank line".
    ProcessResult lengths =
        Shell(std::string(SAVINGS_EXE) + " plan --batch --quiet --jobs " + jobs + " " + in +
              " | awk '{ n[length($0)]++ } END { for (l in n) print l, n[l] }'"
              " | sort -n");
    EXPECT_EQ(lengths.out, "50020 2000\n100029 1\n") << jobs << " jobs";
  }
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LT(children.ru_maxrss, 100'000) << "kB at the peak";
}

// Under a limit of 400 MB of address space (but for AddressSanitizer,
// which reserves terabytes of it) a job for each of 15 CPUs answers all;
// more threads than the limit lets start give fewer threads, then the end
// of memory: said, exit 1, the lines already written whole; never an abort.
TEST_F(PlanBatchTest, ThreadsAndMemoryUnderALimitEndCleanly) {
  std::string csv = "solve,principal,rate,years\n";
  for (int i = 0; i < 20000; ++i) csv += "final," + std::to_string(1000 + i) + ",5,10\n";
  std::string in = Write("limit.csv", csv);
  ProcessResult one = Batch(csv, {"--jobs", "1"});
  ASSERT_EQ(one.exit_code, 0) << one.err;
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;
#else
  const std::string limit = "ulimit -v 400000; ";
#endif
  for (const char* jobs : {"15", "1024"}) {
    ProcessResult many =
        Shell(limit + "exec " + SAVINGS_EXE + " plan --batch --quiet --jobs " + jobs + " " + in);
    if (many.exit_code == 0) {
      EXPECT_TRUE(many.out == one.out) << jobs << " jobs";
      continue;
    }
    EXPECT_EQ(many.exit_code, 1) << jobs << " jobs: " << many.err;
    EXPECT_NE(many.err.find("savings: --batch: out of memory\n"), std::string::npos) << many.err;
    EXPECT_EQ(one.out.compare(0, many.out.size(), many.out), 0) << "a prefix of the lines";
    EXPECT_TRUE(many.out.empty() || many.out.back() == '\n') << "whole lines";
  }
}

TEST_F(PlanBatchTest, HostileInputEndsInAClearErrorWithMemoryBounded) {
  std::string exe = SAVINGS_EXE;
  // A 100 MB line, then a record of NUL bytes and invalid UTF-8, under a
  // limit of 400 MB of address space (but for AddressSanitizer, which
  // reserves terabytes of it), and less than the line resident at the peak.
  // Written a piece at a time: a forked child starts as large as this test.
  std::string huge = (folder_ / "huge.csv").string();
  {
    std::ofstream file(huge, std::ios::binary);
    file << "solve,rate,years,note\n";
    const std::string piece(1'000'000, 'x');
    for (int i = 0; i < 100; ++i) file << piece;
    file << std::string("\nfinal,5,1,\0\xff\xfe\n", 15);
  }
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;
#else
  const std::string limit = "ulimit -v 400000; ";
#endif
  ProcessResult limited = Shell(limit + "exec " + exe + " plan --batch --jobs 4 " + huge);
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LT(children.ru_maxrss, 100'000) << "kB at the peak";
  EXPECT_EQ(limited.exit_code, 1) << limited.err;
  EXPECT_EQ(limited.out, std::string("solve,rate,years,note,result,result_2,error,message\n") +
                             ",,,,,,too_long,\"a record longer than 1,048,576 bytes\"\n" +
                             std::string("final,5,1,\0\xff\xfe,0,,,\n", 19));
  EXPECT_EQ(limited.err, "savings: --batch: rows read 2, answered 1, without an answer 1\n");
  // An endless stream into a pipe closed early, and into a full disk.
  ProcessResult closed = Shell("yes final,5,1 | (echo solve,rate,years; cat) | " + exe +
                               " plan --batch | head -c 100000 >/dev/null; echo ${PIPESTATUS[2]}");
  EXPECT_EQ(closed.out, "1\n");
  // The second line is the command line's own check of standard output.
  EXPECT_EQ(closed.err,
            "savings: --batch: cannot write the output: Broken pipe\n"
            "savings: cannot write standard output\n");
  ProcessResult full =
      Shell("yes final,5,1 | (echo solve,rate,years; cat) | " + exe + " plan --batch >/dev/full");
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_EQ(full.err,
            "savings: --batch: cannot write the output: No space left on device\n"
            "savings: cannot write standard output\n");
}

}  // namespace
}  // namespace savings
