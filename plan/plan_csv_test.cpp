// The CSV reader and writer: record ends found whichever way the bytes are
// cut into blocks, cells as a spreadsheet reads them, cells quoted where
// they must be, and numbers in plain digits that read back. Expected
// values are written by hand; the numbers are read back by strtod and by
// the plan's own reader.
#include "plan/plan_csv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "plan/plan_read.h"

namespace savings::plan {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Every record end in `data` given as two blocks cut at `cut`.
std::vector<std::size_t> EndsInTwoBlocks(std::string_view data, std::size_t cut) {
  CsvRecordEnds ends;
  std::vector<std::size_t> found;
  std::size_t offset = 0;
  for (std::string_view block : {data.substr(0, cut), data.substr(cut)}) {
    ends.Look(block);
    for (std::size_t end; (end = ends.Next()) != npos;) found.push_back(offset + end);
    offset += block.size();
  }
  return found;
}

TEST(CsvRecordEnds, FoundWhereverTheBlocksAreCut) {
  struct Case {
    std::string_view data;
    std::vector<std::size_t> ends;
  };
  const Case cases[] = {
      {"a,b\nc,d\n", {4, 8}},
      {"a,b\r\nc,d", {5}},
      {"\"x\ny\",1\n2\n", {8, 10}},
      {"\"say \"\"hi\"\"\n\",1\n", {16}},
      // A quote inside a cell is a character: the line feed still ends.
      {"5\" screen,1\nz\n", {12, 14}},
      {"a,\"\"\n\"\"\"\"\n", {5, 10}},
      // A quoted cell never closed: no record ends.
      {"a,\"open\nb\nc\n", {}},
      {"\n\n", {1, 2}},
  };
  for (const Case& c : cases)
    for (std::size_t cut = 0; cut <= c.data.size(); ++cut)
      EXPECT_EQ(EndsInTwoBlocks(c.data, cut), c.ends) << c.data << " cut at " << cut;
}

// A record without a quote, cut as its end is found, is what the record
// ends and the cell reader give of the same bytes: random bytes of
// commas, line feeds, CRs, blanks, letters and a NUL, cells short and long
// (one byte in 3 to one in 40 a comma or a line feed), each record of them
// in turn, and the last one without its line feed.
TEST(CutPlainRecord, CutsAsTheRecordEndsAndCellsDo) {
  std::mt19937 random(2027);
  constexpr char kEnds[] = {',', ',', '\n'};
  constexpr char kBytes[] = {'\r', ' ', 'a', '7', '.', '\0'};
  for (int t = 0; t < 20000; ++t) {
    std::string data;
    auto one_in = 3 + random() % 38;
    for (auto length = random() % 80; data.size() < length;)
      data += random() % one_in == 0 ? kEnds[random() % sizeof kEnds]
                                     : kBytes[random() % sizeof kBytes];
    std::vector<std::string_view> cut, read;
    std::string unquoted;
    CsvRecordEnds ends;
    ends.Look(data);
    std::size_t start = 0;
    while (start < data.size()) {
      std::size_t end = ends.Next();
      if (end == npos) end = data.size();
      std::string_view record = std::string_view(data).substr(start, end - start);
      if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
      if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
      ASSERT_TRUE(ReadCsvRecord(record, read, unquoted));
      ASSERT_EQ(CutPlainRecord(std::string_view(data).substr(start), cut), end - start) << data;
      EXPECT_EQ(cut, read) << "record at " << start << " of " << testing::PrintToString(data);
      start = end;
    }
  }
}

TEST(ReadCsvRecord, CellsAsASpreadsheetReadsThem) {
  struct Case {
    std::string_view record;
    std::vector<std::string_view> cells;
    bool sound;
  };
  const Case cases[] = {
      {"", {""}, true},
      {"a,,b", {"a", "", "b"}, true},
      {",", {"", ""}, true},
      {"\"1,000\",2", {"1,000", "2"}, true},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, true},
      {"\"two\r\nlines\"", {"two\r\nlines"}, true},
      {"\"\"", {""}, true},
      {"\"\"\"\"", {"\""}, true},
      {" a , b ", {" a ", " b "}, true},
      {"=1+2,@x,-3,+4", {"=1+2", "@x", "-3", "+4"}, true},
      // Out of place: kept as characters.
      {"5\" screen,1", {"5\" screen", "1"}, false},
      {"\"10,\"x,y", {"10,x", "y"}, false},
      {"\"a\"\"b\"c", {"a\"bc"}, false},
      {"a,\"open", {"a", "open"}, false},
  };
  std::vector<std::string_view> cells;
  std::string store;
  for (const Case& c : cases) {
    EXPECT_EQ(ReadCsvRecord(c.record, cells, store), c.sound) << c.record;
    EXPECT_EQ(cells, c.cells) << c.record;
  }
}

TEST(AppendCsvCell, QuotesWhatMustBe) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "plain"},       {"", ""},
      {"1,000", "\"1,000\""},   {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\nb", "\"a\nb\""},     {"a\rb", "\"a\rb\""},
      {"=SUM(A1)", "=SUM(A1)"}, {" a ", " a "},
  };
  for (const auto& [cell, written] : cases) {
    std::string out;
    AppendCsvCell(out, cell);
    EXPECT_EQ(out, written);
    // Read back, the cell is what it was.
    std::vector<std::string_view> cells;
    std::string store;
    EXPECT_TRUE(ReadCsvRecord(out, cells, store));
    EXPECT_EQ(cells, std::vector<std::string_view>{cell});
  }
}

TEST(PlainNumber, DigitsWithoutExponent) {
  const std::pair<double, std::string_view> cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {5e6, "5000000"},
      {1e20, "100000000000000000000"},
      {1e-7, "0.0000001"},
      {-1.5e-7, "-0.00000015"},
      {0.1, "0.1"},
      {123.456, "123.456"},
      {1331, "1331"},
      {1.25e21, "1250000000000000000000"},
      {4.5e-5, "0.000045"},
      {9007199254740993.0, "9007199254740992"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(PlainNumber(value), text) << value;
  std::string largest = PlainNumber(1.7976931348623157e308);
  EXPECT_EQ(largest, "17976931348623157" + std::string(292, '0'));
  EXPECT_EQ(PlainNumber(5e-324), "0." + std::string(323, '0') + "5");
  // No decimal reads back as an infinity or a NaN: nothing.
  EXPECT_EQ(PlainNumber(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(PlainNumber(std::numeric_limits<double>::quiet_NaN()), "");
}

// Doubles of every size, read back by strtod and by the plan's reader as
// the field of an amount.
TEST(PlainNumber, ReadsBackAsTheSameDouble) {
  std::mt19937_64 random(20270101);
  std::uniform_real_distribution<double> exponent(-30, 30);
  std::uniform_real_distribution<double> unit(1, 10);
  for (int i = 0; i < 200000; ++i) {
    double value = unit(random) * std::pow(10.0, std::floor(exponent(random)));
    if (i % 2) value = -value;
    if (i % 7 == 0) value = std::bit_cast<double>(random() >> 2);  // any bits, any size
    std::string text = PlainNumber(value);
    ASSERT_EQ(text.find_first_of("eE,"), npos) << text;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    auto read = ReadExactNumber(text, Field::kPrincipal);
    ASSERT_TRUE(std::holds_alternative<ExactNumber>(read)) << text;
    EXPECT_EQ(std::get<ExactNumber>(read).value.hi, value) << text;
  }
  // Below 2^53 with at most 14 places the writer knows the text reads back
  // without reading it: any bits of a double from 10^-14 to 2^53, whose
  // shortest texts have 16 and 17 digits, many of them near a midpoint.
  std::uniform_int_distribution<std::uint64_t> bits(std::bit_cast<std::uint64_t>(1e-14),
                                                    std::bit_cast<std::uint64_t>(0x1p53));
  for (int i = 0; i < 300000; ++i) {
    double value = std::bit_cast<double>(bits(random));
    std::string text = PlainNumber(value);
    auto read = ReadExactNumber(text, Field::kPrincipal);
    ASSERT_TRUE(std::holds_alternative<ExactNumber>(read)) << text;
    ASSERT_EQ(std::get<ExactNumber>(read).value.hi, value) << text;
  }
}

TEST(TableCsv, AHeaderAndARowAYear) {
  Plan plan;
  plan.deposit = 100;
  plan.rate = 10;
  plan.years = 2;
  EXPECT_EQ(TableCsv(Solve(plan, Unknown::kFinal).solved),
            "year,paid_in,interest,balance\n1,100,0,100\n2,100,10,210\n");
  plan.deposit = 5e6;
  plan.rate = 0;
  plan.years = 1;
  EXPECT_EQ(TableCsv(Solve(plan, Unknown::kFinal).solved),
            "year,paid_in,interest,balance\n1,5000000,0,5000000\n");
  // A figure that no double holds leaves its cell empty.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<YearRow> rows{{1, 100, 0, 100},
                            {2, 0, kInf, kInf},
                            {3, 0, std::numeric_limits<double>::quiet_NaN(), -kInf}};
  EXPECT_EQ(TableCsv(rows), "year,paid_in,interest,balance\n1,100,0,100\n2,0,,\n3,0,,\n");
}

}  // namespace
}  // namespace savings::plan
