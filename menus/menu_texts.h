// The menus' texts as typed in UTF-8; each is converted to Shift-JIS once.
#pragma once

#include <array>

namespace savings {

struct MenuLine {
  int row;
  const char* utf8;
  int width;  // text-screen columns, i.e. Shift-JIS bytes
};

inline constexpr char kTitleUtf8[] = "       ★ 預 貯 金 計 算 ★";

inline constexpr std::array<MenuLine, 7> kMainMenuLines{{
    {3, kTitleUtf8, 27},
    {5, "     （金額･利率･年数の関係）", 29},
    {8, "      1.  １  年  複利計算", 26},
    {10, "      2.  半  年  複利計算", 26},
    {12, "      3.    月    複利計算", 26},
    {14, "      0.  終        了", 22},
    {17, "    処理番号を選択して下さい.....", 33},
}};

// Row 5 of each period menu, Annual, HalfYear, Monthly.
inline constexpr std::array<MenuLine, 3> kPeriodSubtitles{{
    {5, "（１年複利：金額･利率･年数の関係）", 34},
    {5, "（半年複利：金額･利率･年数の関係）", 34},
    {5, " （月複利：金額･利率･年数の関係）", 33},
}};

// Every period menu's rows other than the subtitle.
inline constexpr std::array<MenuLine, 7> kPeriodMenuLines{{
    {3, kTitleUtf8, 27},
    {7, "    1.   元 利 合 計 を求める", 29},
    {9, "    2.   利       率 を求める", 29},
    {11, "    3.   金       額 を求める", 29},
    {13, "    4.   年       数 を求める", 29},
    {15, "    0.   メインメニュ－", 23},
    {17, "  処理番号を選択して下さい.....", 31},
}};

inline constexpr int kMenuColumn = 24;

}  // namespace savings
