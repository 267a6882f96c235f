// The language of `savings plan`: Japanese under a ja_* locale, English
// otherwise, through the gettext catalogue "savings" (po/). The catalogue
// is looked for beside the executable first (the build tree), then where
// it is installed.
#pragma once

namespace savings {

// Reads the locale once; later calls do nothing.
void SetUpPlanMessages();

// While one lives, Tr gives UTF-8 whatever the locale's encoding: for a
// file whose encoding is its own (the SVG chart), not the terminal's.
class Utf8Messages {
 public:
  Utf8Messages();
  ~Utf8Messages();
  Utf8Messages(const Utf8Messages&) = delete;
  Utf8Messages& operator=(const Utf8Messages&) = delete;
};

// The translation of an English message, or the message itself: the plan's
// translator (plan::Translate) on the command line.
const char* Tr(const char* english);

}  // namespace savings
