// A folder of a test's own under the temporary folder, removed with all it
// holds when the test is done.
#pragma once

#include <string>
#include <string_view>

namespace savings {

class TempFolder {
 public:
  // A new folder named after `prefix`; path() is empty when none could be
  // made.
  explicit TempFolder(std::string_view prefix = "savings-test");
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string File(std::string_view name) const;
  // The contents of the file `name` inside the folder; "" when there is none.
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

// Makes the locale `name` in `folder` (for LOCPATH) with localedef from the
// character map and source, such as "SHIFT_JIS" and "ja_JP"; whether it is
// there afterwards (localedef warns about some maps and exits 1, yet makes
// the locale).
bool MakeLocale(const std::string& folder, const std::string& charmap, const std::string& source,
                const std::string& name);

}  // namespace savings
