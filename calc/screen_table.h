// The tables of the twelve calculation screens: titles, entry fields with
// their labels, the rate echo's blank run, and per quantity the result lines
// and rule lines. Texts are written in UTF-8 with their width in text-screen
// columns (Shift-JIS bytes); the screens convert each one once.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>

#include "calc/variables.h"

namespace savings {

struct Text {
  const char* utf8;
  int width;  // text-screen columns, i.e. Shift-JIS bytes
};

inline constexpr char kAmountPicture[] = "##########,";
inline constexpr char kRatePicture[] = "###.#####";
inline constexpr char kYearsPicture[] = "####";

// ---- Entry fields --------------------------------------------------------

struct ScreenField {
  FieldKind kind;
  Text label;
};

// The labels differ between screens by their dots (and one by its wording).
inline constexpr Text kPrincipal7Dots{"元金はいくらですか.......", 25};
inline constexpr Text kPrincipal8Dots{"元金はいくらですか........", 26};
inline constexpr Text kRate5Dots{"年利率は、何％ですか.....", 25};
inline constexpr Text kRate6Dots{"年利率は、何％ですか......", 26};
inline constexpr Text kConvertedRate{"年換算利率は、何％ですか..", 26};
inline constexpr Text kConvertedRateShort{"年換算利率、何％ですか....", 26};
inline constexpr Text kYears1Dot{"預ける年数は、何年ですか.", 25};
inline constexpr Text kYears2Dots{"預ける年数は、何年ですか..", 26};
inline constexpr Text kFinalAmount1Dot{"目標金額は、いくらですか.", 25};
inline constexpr Text kFinalAmount2Dots{"目標金額は、いくらですか..", 26};

struct FieldKindLayout {
  Text unit;            // at column 63
  int column;           // where the entry and its echo begin
  int blank;            // the echo's blank run; the rate's is per screen
  const char* picture;  // nullptr: free format after a zone step
  Single Variables::*value;
  std::string Variables::*text;  // the text last typed
};

// By FieldKind.
inline constexpr std::array<FieldKindLayout, 4> kFieldKinds{{
    {{"円", 2}, 50, 11, kAmountPicture, &Variables::principal, &Variables::principal_text},
    {{"％", 2}, 52, 0, kRatePicture, &Variables::rate, &Variables::rate_text},
    {{"年", 2}, 50, 6, nullptr, &Variables::years, &Variables::years_text},
    {{"円", 2}, 50, 11, kAmountPicture, &Variables::final_amount, &Variables::final_amount_text},
}};

// ---- The twelve screens --------------------------------------------------

// Rate screens have no rate field, so their rate echo and its blank run
// never happen.
inline constexpr int kNoRateField = 0;

struct ScreenLayout {
  CompoundingPeriod period;
  SolveFor solve_for;
  Text second_title;
  std::array<ScreenField, 3> fields;  // rows 6, 7, 8
  int rate_blank;                     // spaces written at column 52 before the rate echo
};

// Row 3, by period.
inline constexpr std::array<Text, 3> kFirstTitles{{
    {"１年複利：金額･利率･年数の関係から", 34},
    {"半年複利：金額･利率･年数の関係から", 34},
    {"月複利：金額･利率･年数の関係から", 32},
}};

namespace screen_fields {
using enum FieldKind;
inline constexpr ScreenField P7{kPrincipal, kPrincipal7Dots}, P8{kPrincipal, kPrincipal8Dots};
inline constexpr ScreenField R5{kRate, kRate5Dots}, R6{kRate, kRate6Dots};
inline constexpr ScreenField RC{kRate, kConvertedRate}, RS{kRate, kConvertedRateShort};
inline constexpr ScreenField Y1{kYears, kYears1Dot}, Y2{kYears, kYears2Dots};
inline constexpr ScreenField F1{kFinalAmount, kFinalAmount1Dot},
    F2{kFinalAmount, kFinalAmount2Dots};
}  // namespace screen_fields

// One row per screen, in the order (period, quantity) of the two enums.
inline constexpr std::array<ScreenLayout, 12> kScreens = [] {
  using enum CompoundingPeriod;
  using enum SolveFor;
  using namespace screen_fields;
  return std::array<ScreenLayout, 12>{{
      {kAnnual, kFinalAmount, {"      預貯金の受取額を求める", 28}, {P8, R6, Y2}, 9},
      {kAnnual, kRate, {"      預貯金の利率を求める", 26}, {P7, Y1, F1}, kNoRateField},
      {kAnnual, kPrincipal, {"      預貯金の金額を求める", 26}, {R5, Y1, F1}, 8},
      {kAnnual, kYears, {"      預貯金の年数を求める", 26}, {P8, R6, F2}, 8},
      {kHalfYear, kFinalAmount, {"      預貯金の受取額を求める", 28}, {P8, RC, Y2}, 9},
      {kHalfYear, kRate, {"     預貯金の利率を求める", 25}, {P8, Y2, F2}, kNoRateField},
      {kHalfYear, kPrincipal, {"      預貯金の金額を求める", 26}, {RC, Y2, F2}, 11},
      {kHalfYear, kYears, {"      預貯金の年数を求める", 26}, {P8, RS, F2}, 7},
      {kMonthly, kFinalAmount, {"    預貯金の受取額を求める", 26}, {P8, RC, Y2}, 8},
      {kMonthly, kRate, {"    預貯金の利率を求める", 24}, {P8, Y2, F2}, kNoRateField},
      {kMonthly, kPrincipal, {"    預貯金の金額を求める", 24}, {RC, Y2, F2}, 8},
      {kMonthly, kYears, {"    預貯金の年数を求める", 24}, {P8, RC, F2}, 9},
  }};
}();

constexpr const ScreenLayout& ScreenOf(CompoundingPeriod period, SolveFor solve_for) {
  return kScreens[static_cast<std::size_t>(period) * 4 + static_cast<std::size_t>(solve_for)];
}

// Every screen sits at its own index, asks each field but its computed one
// once, and is given a blank run exactly where a rate field is asked.
constexpr bool ScreensAreConsistent() {
  for (std::size_t i = 0; i < kScreens.size(); ++i) {
    const ScreenLayout& screen = kScreens[i];
    if (&ScreenOf(screen.period, screen.solve_for) != &screen) return false;
    bool has_rate = false;
    unsigned asked = 0;
    for (const ScreenField& field : screen.fields) {
      has_rate |= field.kind == FieldKind::kRate;
      asked |= 1u << static_cast<int>(field.kind);
    }
    if (asked != (0xFu & ~(1u << static_cast<int>(ComputedField(screen.solve_for))))) return false;
    if (has_rate != (screen.rate_blank != kNoRateField)) return false;
  }
  return true;
}
static_assert(ScreensAreConsistent());

// ---- Result blocks -------------------------------------------------------

// The numbers a result line can show; each is computed as a Single when shown.
enum class Value {
  kPrincipal,
  kYears,
  kFinalAmount,
  kRatePercent,        // Rate times 100
  kYearlyRatePercent,  // Rate per period times 100, 200 or 1200: the yearly percent
  kYearsShown,         // Years, halved on the half-yearly screen (which holds half-years)
};

struct Piece {
  enum class Kind { kText, kPicture, kFree };
  Kind kind = Kind::kText;
  std::array<Text, 3> text{};  // kText, by period
  Value value = Value::kPrincipal;
  const char* picture = nullptr;  // kPicture
};

constexpr Piece Words(Text text) { return {Piece::Kind::kText, {text, text, text}}; }
constexpr Piece Words(Text annual, Text half_year, Text monthly) {
  return {Piece::Kind::kText, {annual, half_year, monthly}};
}
constexpr Piece Picture(Value value, const char* picture) {
  return {Piece::Kind::kPicture, {}, value, picture};
}
constexpr Piece Free(Value value) { return {Piece::Kind::kFree, {}, value}; }

struct ResultLine {
  int row = 0;
  int column = 0;
  std::array<Piece, 4> pieces{};
  std::size_t count = 0;

  std::span<const Piece> Pieces() const { return std::span(pieces).first(count); }
};

constexpr ResultLine Line(int row, int column, std::same_as<Piece> auto... pieces) {
  return {row, column, {pieces...}, sizeof...(pieces)};
}

struct ResultBlock {
  std::array<ResultLine, 4> lines{};
  std::size_t count = 0;
  std::span<const int> rules;  // y of each rule from x 150 to 500 in colour 5

  std::span<const ResultLine> Lines() const { return std::span(lines).first(count); }
};

constexpr ResultBlock Block(std::span<const int> rules, std::same_as<ResultLine> auto... lines) {
  return {{lines...}, sizeof...(lines), rules};
}

inline constexpr int kFiveRules[] = {177, 210, 243, 278, 280};
inline constexpr int kFourRules[] = {200, 232, 278, 280};

inline constexpr Text kWithRate{" ％ で", 6};
inline constexpr Text kPrincipalWord{"元金 ", 5};
inline constexpr Text kYenThen{"円 を", 5};
inline constexpr Text kYearsWith{" 年 で", 6};
inline constexpr Text kToReach{"円 にするには", 13};
inline constexpr Text kAnnualRateWords{"年利率  ", 8};
inline constexpr Text kConvertedRateWords2{"年換算利率  ", 12};
inline constexpr Text kConvertedRateWords3{"年換算利率   ", 13};

// By SolveFor, in the enum's order.
inline constexpr std::array<ResultBlock, 4> kResultBlocks = [] {
  using enum Value;
  const Piece rate_label = Words(kAnnualRateWords, kConvertedRateWords3, kConvertedRateWords2);
  const Piece principal = Picture(kPrincipal, kAmountPicture);
  const Piece final_amount = Picture(kFinalAmount, kAmountPicture);
  const ResultLine years_to_reach = Line(14, 23, Picture(kYears, kYearsPicture), Words(kYearsWith),
                                         final_amount, Words(kToReach));
  return std::array<ResultBlock, 4>{{
      // FinalAmount
      Block(kFiveRules, Line(11, 31, rate_label, Free(kRatePercent), Words(kWithRate)),
            Line(13, 31, Words(kPrincipalWord), principal, Words(kYenThen)),
            Line(15, 31, Free(kYears), Words({"  年預けると", 12})),
            Line(17, 29, final_amount, Words({"円になります", 12}))),
      // Rate
      Block(kFourRules, Line(12, 26, Words(kPrincipalWord), principal, Words(kYenThen)),
            years_to_reach,
            Line(17, 25, Free(kYearlyRatePercent),
                 Words({"  ％ の年利率が必要です", 23}, {"  ％ の年換算利率が必要です", 27},
                       {"  ％ の年換算利率が必要です", 27}))),
      // Principal: its half-yearly rate label has two trailing spaces, not three
      Block(kFourRules,
            Line(12, 31, Words(kAnnualRateWords, kConvertedRateWords2, kConvertedRateWords2),
                 Free(kRatePercent), Words(kWithRate)),
            years_to_reach, Line(17, 26, principal, Words({"円 預けて下さい", 15}))),
      // Years
      Block(kFiveRules, Line(11, 31, rate_label, Free(kRatePercent), Words(kWithRate)),
            Line(13, 31, Words(kPrincipalWord), principal, Words(kYenThen)),
            Line(15, 29, final_amount, Words({"円にするには ", 13})),
            Line(17, 28, Picture(kYearsShown, kYearsPicture), Words({"  年かかります", 14}))),
  }};
}();

constexpr const ResultBlock& ResultBlockOf(SolveFor solve_for) {
  return kResultBlocks[static_cast<std::size_t>(solve_for)];
}

}  // namespace savings
