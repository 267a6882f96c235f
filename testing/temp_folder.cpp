// mkdtemp under std::filesystem::temp_directory_path (TMPDIR, else /tmp).
#include "testing/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace savings {

// Creates a uniquely named folder, turns names into paths inside it, and deletes the whole tree in
// the destructor. The methods share path_, which stays empty when mkdtemp fails, and the
// destructor then removes nothing. Apart from the class, a function builds a locale by running
// localedef through the shell.
TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  if (mkdtemp(text.data()) != nullptr) path_ = text.data();
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  // With an error_code, remove_all reports file system errors without throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string TempFolder::Read(std::string_view name) const {
  std::ifstream in(File(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool MakeLocale(const std::string& folder, const std::string& charmap, const std::string& source,
                const std::string& name) {
  const std::string path = folder + "/" + name;
  const std::string command =
      "localedef -c -f " + charmap + " -i " + source + " " + path + " >/dev/null 2>&1";
  [[maybe_unused]] int status = std::system(command.c_str());
  return std::filesystem::exists(path);
}

}  // namespace savings
