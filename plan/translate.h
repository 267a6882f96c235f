// The translator the plan's words go through: each English text (a msgid)
// to the language shown. Passed in by the program that shows the words (the
// command line's gettext, the page's catalogue); the plan defines none.
#pragma once

namespace savings::plan {

using Translate = const char* (*)(const char* english);

// Marks an English text as a msgid, for the catalogue's tools, where it is
// not translated at once: the translator sees it later.
constexpr const char* N_(const char* text) { return text; }

}  // namespace savings::plan
