// The language of `savings plan`: Japanese under a ja_* locale, English
// otherwise, through the gettext catalogue "savings" (po/). The catalogue
// is looked for beside the executable first (the build tree), then where
// it is installed.
#pragma once

#include "plan/plan_words.h"

namespace savings {

// Reads the locale once; later calls do nothing.
void SetUpPlanMessages();

}  // namespace savings
