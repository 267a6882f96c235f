// gettext set-up. The Japanese catalogue is used whenever the locale's name
// says Japanese, even where that locale is not installed: LC_MESSAGES falls
// back to C.UTF-8 and LANGUAGE names the catalogue, which gettext honours
// under any locale but "C".
#include "cli/plan_messages.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/locale_text.h"
#include "plan/plan_write.h"

namespace savings {

namespace {

bool japanese = false;
bool set_up = false;

// The locale's name for messages, as setlocale would read it.
std::string_view MessagesLocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "locale" beside the executable (the build tree), share/locale beside its
// folder (an installed tree, wherever it was put), else the folder the
// build was configured to install into.
std::string CatalogueFolder() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) {
    std::string exe(path, static_cast<std::size_t>(length));
    std::string folder = exe.substr(0, exe.rfind('/') + 1);
    for (const char* relative : {"locale", "../share/locale"}) {
      if (IsFolder(folder + relative + "/ja/LC_MESSAGES")) return folder + relative;
    }
  }
  return SAVINGS_LOCALEDIR;
}

// LANGUAGE without the entries that are not a language's name: gettext
// puts each into the catalogue's path as it is, so that "../../tmp/x"
// would read a catalogue from anywhere.
void KeepPlainLanguages() {
  const char* value = std::getenv("LANGUAGE");
  if (value == nullptr) return;
  std::string kept;
  std::string_view rest = value;
  while (!rest.empty()) {
    std::string_view entry = rest.substr(0, rest.find(':'));
    rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
    if (entry.empty() || entry.find('/') != std::string_view::npos ||
        entry.find("..") != std::string_view::npos)
      continue;
    if (!kept.empty()) kept += ':';
    kept += entry;
  }
  if (kept != value) setenv("LANGUAGE", kept.c_str(), 1);
}

// The terminal's encoding, in which the messages are printed.
const char* OutputCodeset() {
  return LocaleEncoding() == TextEncoding::kShiftJis ? "CP932" : "UTF-8";
}

}  // namespace

void SetUpPlanMessages() {
  if (set_up) return;
  set_up = true;
  japanese = MessagesLocaleName().substr(0, 2) == "ja";
  if (!japanese) return;
  KeepPlainLanguages();
  if (std::setlocale(LC_MESSAGES, "") == nullptr) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    setenv("LANGUAGE", "ja", 1);
  }
  bindtextdomain("savings", CatalogueFolder().c_str());
  bind_textdomain_codeset("savings", OutputCodeset());
}

Utf8Messages::Utf8Messages() {
  if (japanese) bind_textdomain_codeset("savings", "UTF-8");
}

Utf8Messages::~Utf8Messages() {
  if (japanese) bind_textdomain_codeset("savings", OutputCodeset());
}

const char* Tr(const char* english) {
  if (!japanese) return english;
  // Many texts are printf formats: a translation that would read other
  // arguments than the English does is not used.
  const char* translated = dgettext("savings", english);
  return plan::SameConversions(english, translated) ? translated : english;
}

}  // namespace savings
