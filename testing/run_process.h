// Runs an executable for the command-line tests with no terminal at all: a
// session of its own (no controlling terminal), standard input from a file
// or /dev/null, standard output and standard error captured.
#pragma once

#include <string>
#include <vector>

namespace savings {

struct ProcessOptions {
  std::string stdin_file;  // empty: /dev/null
  std::string lang = "C.UTF-8";
  std::string locale_path;  // LOCPATH for locales made by a test; empty: the system's
};

// Standard input from `path`, the rest as by default.
inline ProcessOptions InputFrom(const std::string& path) {
  ProcessOptions options;
  options.stdin_file = path;
  return options;
}

struct ProcessResult {
  int exit_code = -1;  // -1 unless the process exited on its own
  std::string out, err;
};

// Waits at most 20 s; a process still running then is killed and reported
// with exit code -1.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace savings
