// `savings plan --batch` as a user runs it: a file of scenarios on standard
// input, the results to a file; rows a second of CPU time (user and system
// of the one process), beside a loop of single `savings plan` commands doing
// the same work one scenario each.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double cpu_seconds = 0;
  double wall_seconds = 0;
};

// Runs argv with stdin and stdout redirected; its CPU time from wait4.
Run Measure(const std::vector<std::string>& args, const std::string& in, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::exit(1);
  int status;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s exited with %d\n", args[1].c_str(), status);
    std::exit(1);
  }
  auto seconds = [](timeval t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
          std::chrono::duration<double>(end - start).count()};
}

// Varied plans: the amounts and rates move from row to row.
std::string Rows(const char* solve, int count) {
  std::string csv = "solve,principal,deposit,rate,years,final,per_year,begin,tax\n";
  char line[200];
  for (int i = 0; i < count; ++i) {
    int principal = 100000 + (i * 7919) % 900000;
    int deposit = 1000 + (i * 104729) % 50000;
    double rate = 0.5 + (i % 97) * 0.05;
    int years = 5 + i % 31;
    if (solve[0] == 'f') {
      std::snprintf(line, sizeof line, "final,%d,%d,%.2f,%d,,12,%d,20.315\n", principal, deposit,
                    rate, years, i % 2);
    } else {
      // A target the plan reaches at some rate between 0 and 12 %.
      long target = principal + static_cast<long>(deposit) * 12 * years * 3 / 2;
      std::snprintf(line, sizeof line, "rate,%d,%d,,%d,%ld,12,%d,20.315\n", principal, deposit,
                    years, target, i % 2);
    }
    csv += line;
  }
  return csv;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe = argc > 1 ? argv[1] : SAVINGS_EXE;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("plan_throughput_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string out = (folder / "out.csv").string();
  std::printf("savings plan --batch, one process, CPU time (user + system):\n");
  for (auto [solve, count] : {std::pair{"final", 2000000}, std::pair{"rate", 500000}}) {
    std::string in = (folder / (std::string(solve) + ".csv")).string();
    std::ofstream(in) << Rows(solve, count);
    Run best{1e9, 1e9};
    for (int repeat = 0; repeat < 3; ++repeat) {
      Run run = Measure({exe, "plan", "--batch"}, in, out);
      if (run.cpu_seconds < best.cpu_seconds) best = run;
    }
    std::printf("  %-5s %8d rows  %6.3f s CPU  %6.3f s wall  %9.0f rows/s\n", solve, count,
                best.cpu_seconds, best.wall_seconds, count / best.cpu_seconds);
  }
  // The same plans, a process each.
  const int singles = 200;
  auto start = std::chrono::steady_clock::now();
  double cpu = 0;
  for (int i = 0; i < singles; ++i) {
    char rate[32], principal[32];
    std::snprintf(rate, sizeof rate, "%.2f", 0.5 + (i % 97) * 0.05);
    std::snprintf(principal, sizeof principal, "%d", 100000 + (i * 7919) % 900000);
    cpu += Measure({exe, "plan", "final", "--principal", principal, "--deposit", "30000", "--rate",
                    rate, "--years", "20", "--monthly", "--begin", "--tax", "20.315"},
                   "/dev/null", out)
               .cpu_seconds;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("a loop of %d single `savings plan final` commands:\n", singles);
  std::printf("  %.3f ms wall and %.3f ms CPU a command, %.0f commands/s\n", wall / singles * 1e3,
              cpu / singles * 1e3, singles / wall);
  std::filesystem::remove_all(folder);
}
