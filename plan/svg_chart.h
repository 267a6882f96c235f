// The chart of a solved plan as an SVG picture: one bar a year (a row of
// Table) showing the balance at the year's end, what was paid in up to then
// at the bottom and what interest added stacked on it, with axes labelled in
// yen and years, a legend, and a <title> and <desc> for those who cannot see
// it. One writer for `savings plan --svg` and the page.
//
// The picture is 360 by 240 units, meant to be shown 360 pixels wide or
// wider. It is drawn with presentation attributes only (no style element, no
// style attribute), so that a page whose policy allows no inline styles can
// show it as it is. The words come from the caller's catalogue: `translate`
// maps each English text (a msgid) to the language shown.
#pragma once

#include <string>
#include <vector>

#include "plan/savings_plan.h"
#include "plan/translate.h"

namespace savings::plan {

// The picture of `solved` (a plan with its solved field filled in, as
// Solution::solved). A plan of no years draws axes and no bar.
std::string ChartSvg(const Plan& solved, Translate translate);
// The same of rows already made by Table.
std::string ChartSvg(const std::vector<YearRow>& rows, Translate translate);

}  // namespace savings::plan
