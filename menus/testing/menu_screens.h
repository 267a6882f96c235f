// The main menu and the three period menus as the user must see them, for
// tests: every text with its row, its first column and the columns it covers,
// written out here on their own rather than taken from the tables the program
// draws from, so that a text moved, changed or missing fails a test.
#pragma once

#include <string>
#include <vector>

namespace savings::menu_screens {

struct ScreenText {
  int row;
  int column;
  const char* utf8;
  int width;  // text-screen columns: Shift-JIS bytes
};

using Screen = std::vector<ScreenText>;

inline const Screen kMainMenu = {
    {3, 24, "       ★ 預 貯 金 計 算 ★", 27},          {5, 24, "     （金額･利率･年数の関係）", 29},
    {8, 24, "      1.  １  年  複利計算", 26},         {10, 24, "      2.  半  年  複利計算", 26},
    {12, 24, "      3.    月    複利計算", 26},        {14, 24, "      0.  終        了", 22},
    {17, 24, "    処理番号を選択して下さい.....", 33},
};

// The period menus in the order of the main menu's keys 1, 2 and 3.
inline const std::vector<Screen> kPeriodMenus = [] {
  const Screen common = {
      {3, 24, "       ★ 預 貯 金 計 算 ★", 27},
      {7, 24, "    1.   元 利 合 計 を求める", 29},
      {9, 24, "    2.   利       率 を求める", 29},
      {11, 24, "    3.   金       額 を求める", 29},
      {13, 24, "    4.   年       数 を求める", 29},
      {15, 24, "    0.   メインメニュ－", 23},
      {17, 24, "  処理番号を選択して下さい.....", 31},
  };
  const ScreenText subtitles[] = {
      {5, 24, "（１年複利：金額･利率･年数の関係）", 34},
      {5, 24, "（半年複利：金額･利率･年数の関係）", 34},
      {5, 24, " （月複利：金額･利率･年数の関係）", 33},
  };
  std::vector<Screen> menus;
  for (const ScreenText& subtitle : subtitles) {
    Screen menu = common;
    menu.insert(menu.begin() + 1, subtitle);
    menus.push_back(menu);
  }
  return menus;
}();

// The last text a menu draws: once it is on the screen, the menu is whole.
inline const ScreenText& LastText(const Screen& screen) { return screen.back(); }

// Columns `first` to `last` of `row` as UTF-8: the screen's texts where they
// stand, spaces everywhere else. A text may not straddle `first` or `last`.
inline std::string ExpectedRow(const Screen& screen, int row, int first = 1, int last = 80) {
  std::string cells;
  for (int column = first; column <= last;) {
    const ScreenText* here = nullptr;
    for (const ScreenText& text : screen)
      if (text.row == row && text.column == column) here = &text;
    if (here == nullptr) {
      cells += ' ';
      ++column;
      continue;
    }
    cells += here->utf8;
    column += here->width;
  }
  return cells;
}

}  // namespace savings::menu_screens
