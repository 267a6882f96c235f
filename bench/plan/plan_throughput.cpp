// `savings plan --batch` as a user runs it: a file of scenarios on standard
// input, the results to a file; rows a second of CPU time (user and system
// of the one process) with one job, and of wall time with a job for each
// CPU, each beside a plain loop here that reads the same bytes, cuts them
// into records and cells and writes each record out again (the ratio is the
// batch's share of that bare speed), and the scaling efficiency: the rate of
// wall time with every CPU over that many times one job's; then a loop of
// single `savings plan` commands doing the same work one scenario each. The
// machine's load average is printed beside: other work on it slows the
// every-CPU figures most.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_batch.h"
#include "plan/plan_csv.h"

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

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The bare loop: the bytes read in blocks, records and cells found, each
// record written with four empty cells added; its CPU time.
double PlainLoop(const std::string& in, const std::string& out) {
  double start = CpuSeconds();
  std::FILE* input = std::fopen(in.c_str(), "rb");
  std::FILE* output = std::fopen(out.c_str(), "wb");
  savings::plan::CsvRecordEnds ends;
  std::vector<std::string_view> cells;
  std::string bytes, unquoted, written;
  std::size_t cell_count = 0;
  for (;;) {
    std::size_t old = bytes.size();
    bytes.resize(old + (1 << 18));
    std::size_t got = std::fread(bytes.data() + old, 1, 1 << 18, input);
    bytes.resize(old + got);
    ends.Look(std::string_view(bytes).substr(old));
    std::size_t start_of_record = 0;
    for (std::size_t end; (end = ends.Next()) != std::string_view::npos;) {
      end += old;
      std::string_view record =
          std::string_view(bytes).substr(start_of_record, end - start_of_record - 1);
      savings::plan::ReadCsvRecord(record, cells, unquoted);
      cell_count += cells.size();
      written += record;
      written += ",,,,\n";
      start_of_record = end;
    }
    bytes.erase(0, start_of_record);
    std::fwrite(written.data(), 1, written.size(), output);
    written.clear();
    if (got == 0) break;
  }
  std::fclose(input);
  std::fclose(output);
  if (cell_count == 0) std::exit(1);
  return CpuSeconds() - start;
}

double Load() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe = argc > 1 ? argv[1] : SAVINGS_EXE;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("plan_throughput_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string out = (folder / "out.csv").string();
  const std::string cpus = std::to_string(savings::UsableCpus());
  std::printf(
      "savings plan --batch, one process, against a plain read, cut and write loop"
      " (load average %.1f, %s CPUs):\n",
      Load(), cpus.c_str());
  for (auto [solve, count] : {std::pair{"final", 2000000}, std::pair{"rate", 500000}}) {
    std::string in = (folder / (std::string(solve) + ".csv")).string();
    std::ofstream(in) << Rows(solve, count);
    Run one{1e9, 1e9}, all{1e9, 1e9};
    double one_wall = 1e9;
    double plain = 1e9;
    for (int repeat = 0; repeat < 3; ++repeat) {
      Run run = Measure({exe, "plan", "--batch", "--jobs", "1", "--quiet"}, in, out);
      if (run.cpu_seconds < one.cpu_seconds) one = run;
      one_wall = std::min(one_wall, run.wall_seconds);
      run = Measure({exe, "plan", "--batch", "--jobs", cpus, "--quiet"}, in, out);
      if (run.wall_seconds < all.wall_seconds) all = run;
      plain = std::min(plain, PlainLoop(in, out));
    }
    std::printf(
        "  %-5s %8d rows, one job:  %6.3f s CPU  %9.0f rows/s  (plain loop %9.0f rows/s, "
        "ratio %.2f)\n",
        solve, count, one.cpu_seconds, count / one.cpu_seconds, count / plain,
        plain / one.cpu_seconds);
    std::printf(
        "  %-5s %8d rows, every CPU: %6.3f s wall %9.0f rows/s  (ratio to the plain loop "
        "%.2f; scaling efficiency %.2f, load average %.1f)\n",
        solve, count, all.wall_seconds, count / all.wall_seconds, plain / all.wall_seconds,
        one_wall / (all.wall_seconds * savings::UsableCpus()), Load());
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
