// RunTimeError raising, the ErrorMessageTable and the ErrorLocation text.
#include "console/run_time_error.h"

#include <array>
#include <cstdio>

#include "console/shift_jis.h"

namespace savings {

// An error travels as a thrown RunTimeError holding its number and site, which ErrorMessage and
// ErrorLocation turn into report texts.
void RaiseRunTimeError(int number, RaiseSite site) {
  throw RunTimeError{number, site.segment, site.offset};
}

std::string ErrorMessage(int number) {
  struct Entry {
    int number;
    const char* utf8;
  };
  static constexpr std::array<Entry, 6> kTable{{
      {2, "構文に誤りがあります(ERR=2)"},
      {5, "引数が許される範囲ではありません(ERR=5)"},
      {6, "計算結果がオーバーフローしました(ERR=6)"},
      {11, "0 で除算しました(ERR=11)"},
      {13, "変数,式の型が一致しません(ERR=13)"},
      {62, "ファイルの終わりに達しました(ERR=62)"},
  }};
  for (const Entry& entry : kTable) {
    if (entry.number == number) return std::string(ProgramText(entry.utf8));
  }
  return std::string(ProgramText("未定義のエラーが発生しました(ERR=?\?)"));
}

std::string ErrorLocation(const RunTimeError& error) {
  // Four hex digits, a colon, four more and the final NUL fill all ten bytes: offset 117 in
  // segment 0x6B76 gives "6B76:0075".
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", error.segment, error.offset);
  return text;
}

}  // namespace savings
