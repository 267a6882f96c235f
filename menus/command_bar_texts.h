// The two rows of the command bar's key guide, as typed in UTF-8; each is
// converted to Shift-JIS once. Both are 77 columns wide, from column 2.
#pragma once

namespace savings {

inline constexpr char kGuideRow20Utf8[] =
    "       ［1 ｷ- : 年 ］［2 ｷ- : 半年 ］［3 ｷ- : 月 ］［0 ｷ- :総合ﾒﾆｭ-］        ";
inline constexpr char kGuideRow21Utf8[] =
    "       ［ESC ｷ- :再計算］［BS ｷ- :完全終了］［/ ｷ- :ﾒﾆｭ-消去］の各ｷ-を押す   ";
inline constexpr int kGuideWidth = 77;

}  // namespace savings
