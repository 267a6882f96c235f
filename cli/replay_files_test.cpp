// `savings replay` and the file system, through the real executable: key
// files that cannot be read, the picture's file replaced whole (a link, the
// key file, a full disk), keys read as the program asks for them (memory
// under an endless input) and the line ends of key files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/raster/png_file.h"
#include "testing/child_process.h"
#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplayFiles, FilesThatCannotBeUsedAreNamedWithTheReason) {
  TempFolder temp("replay-unusable");
  const std::string& folder = temp.path();
  std::string keys = folder + "/keys";
  Write(keys, "111000\r5\r10\r");
  Write(folder + "/plain", "");
  fs::create_symlink("keys", folder + "/keys-link");
  struct Case {
    std::vector<std::string> args;
    std::string stdin_file;
    std::string err;
  };
  const Case cases[] = {
      {{"replay", folder}, "", "savings: cannot read " + folder + ": Is a directory\n"},
      {{"replay", "-"}, folder, "savings: cannot read standard input: Is a directory\n"},
      {{"replay", keys, "--png", folder},
       "",
       "savings: cannot write " + folder + ": Is a directory\n"},
      {{"replay", keys, "--png", folder + "/plain/x.png"},
       "",
       "savings: cannot write " + folder + "/plain/x.png: Not a directory\n"},
      {{"replay", keys, "--png", keys},
       "",
       "savings: cannot write " + keys + ": it is the key file\n"},
      {{"replay", keys, "--png", folder + "/keys-link"},
       "",
       "savings: cannot write " + folder + "/keys-link: it is the key file\n"},
      {{"replay", "-", "--png", keys},
       keys,
       "savings: cannot write " + keys + ": it is the key file\n"},
      // Control bytes of a name are shown escaped, not sent to the terminal.
      {{"replay", folder + "/\x1b[2J\x7f"},
       "",
       "savings: cannot read " + folder + "/\\x1b[2J\\x7f: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> argv{SAVINGS_EXE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessOptions options;
    options.stdin_file = c.stdin_file;
    ProcessResult run = RunProcess(argv, options);
    // Refused before the run: nothing on stdout.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Read(keys), "111000\r5\r10\r");
}

// A link at the picture's path is replaced by the picture; its target, or
// the file it would create, is left alone; no temporary file stays behind;
// the new file has the permissions of a file created anew.
TEST(ReplayFiles, PictureReplacesALinkAndNeverWritesThroughIt) {
  TempFolder temp("replay-links");
  const std::string& folder = temp.path();
  Write(folder + "/keys", "1");
  Write(folder + "/target.png", "old");
  fs::create_symlink("target.png", folder + "/link.png");
  fs::create_symlink("missing.png", folder + "/dangling.png");
  mode_t mask = umask(0);
  umask(mask);
  for (const char* name : {"link.png", "dangling.png", "new.png"}) {
    SCOPED_TRACE(name);
    std::string png = folder + "/" + name;
    ProcessResult run = RunProcess({SAVINGS_EXE, "replay", folder + "/keys", "--png", png});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    struct stat status {};
    ASSERT_EQ(lstat(png.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
    EXPECT_TRUE(ReadPng(png).has_value());
  }
  EXPECT_EQ(Read(folder + "/target.png"), "old");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"dangling.png", "keys", "link.png", "new.png",
                                                     "target.png"}));
}

// In a shell: an old picture in `folder`, then a replay that cannot write
// the new one; prints the exit code, the folder's names and the old
// picture's bytes.
std::string FullDiskScript(const std::string& folder, const std::string& replay) {
  return "printf old > '" + folder + "/p.png' && " + replay + " replay '" + folder +
         "/../keys' --png '" + folder + "/p.png' >/dev/null; echo rc=$?; ls -A '" + folder +
         "'; cat '" + folder + "/p.png'";
}

// A full disk leaves the old picture as it was, no part of a new one, and
// names the reason. Where this process may mount (root), a 4 KiB tmpfs in a
// mount namespace of its own is filled for real; everywhere, a preloaded
// write(2) that fails with ENOSPC.
TEST(ReplayFiles, FullDiskLeavesTheOldPicture) {
  TempFolder temp("replay-full");
  const std::string& folder = temp.path();
  Write(folder + "/keys", "111000\r5\r10\r");
  std::string disk = folder + "/disk";
  fs::create_directories(disk);
  const std::string expected_out = "rc=1\np.png\nold";
  const std::string expected_err =
      "savings: cannot write " + disk + "/p.png: No space left on device\n";

  std::string mount = "mount -t tmpfs -o size=4k tmpfs '" + disk + "' && ";
  ProcessResult probe = RunProcess({"/usr/bin/unshare", "-m", "/bin/sh", "-c", mount + "true"});
  if (probe.exit_code == 0) {
    std::cout << "full disk: a 4 KiB tmpfs\n";
    ProcessResult run = RunProcess(
        {"/usr/bin/unshare", "-m", "/bin/sh", "-c", mount + FullDiskScript(disk, SAVINGS_EXE)});
    EXPECT_EQ(run.out, expected_out);
    EXPECT_EQ(run.err, expected_err);
  } else {
    std::cout << "full disk: no tmpfs (cannot mount here: " << probe.err
              << "), the preloaded write failure only\n";
  }

  std::string replay = std::string("LD_PRELOAD='") + NO_SPACE_WRITE +
                       "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" '" + SAVINGS_EXE +
                       "'";
  ProcessResult run = RunProcess({"/bin/sh", "-c", FullDiskScript(disk, replay)});
  EXPECT_EQ(run.out, expected_out);
  EXPECT_EQ(run.err, expected_err);
}

// /proc/PID/status's VmRSS, in KiB; /proc/PID/io's rchar, the bytes read.
long ProcField(pid_t pid, const char* file, const std::string& field) {
  std::ifstream proc("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(proc, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Waits until the child has read `bytes`; false after 60 s or if it ended.
bool WaitUntilRead(ChildProcess& child, long bytes) {
  long read = 0;
  WaitUntil(
      [&] {
        read = ProcField(child.pid(), "io", "rchar");
        return read < 0 || read >= bytes;
      },
      std::chrono::seconds(60));
  return read >= bytes;
}

// An endless input is an endless session whose memory stays where it was:
// the resident size after 1.5 MiB of keys is that after 512 KiB (the first
// blocks warm the allocator up), where reading
// the input whole would grow without end. Under AddressSanitizer freed
// blocks are held in quarantine, which would look like growth: none is kept.
TEST(ReplayFiles, EndlessInputKeepsMemoryFlat) {
  ChildSetup setup;
  setup.argv = {SAVINGS_EXE, "replay", "/dev/zero"};
  setup.stdout_file = "/dev/null";
  const char* asan = std::getenv("ASAN_OPTIONS");
  setup.set = {"ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") +
               ":quarantine_size_mb=0"};
  ChildProcess child(setup);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(WaitUntilRead(child, 512 << 10));
  long early = ProcField(child.pid(), "status", "VmRSS");
  bool went_on = WaitUntilRead(child, 1536 << 10);
  long late = ProcField(child.pid(), "status", "VmRSS");
  child.Kill();
  ASSERT_TRUE(went_on);
  EXPECT_LT(late - early, 512) << "KiB: " << early << " after 512 KiB, " << late
                               << " after 1.5 MiB";
}

TEST(ReplayFiles, LineEndsInLfAloneAreNamed) {
  TempFolder temp("replay-line-ends");
  const std::string& folder = temp.path();
  const std::string cr = "111000\r5\r10\r";
  Write(folder + "/cr", cr);
  Write(folder + "/lf", "111000\n5\n10\n");
  Write(folder + "/crlf", "111000\r\n5\r\n10\r\n");
  std::string cr_screen = RunProcess({SAVINGS_EXE, "replay", folder + "/cr"}).out;
  ASSERT_NE(cr_screen.find("1,629円になります"), std::string::npos) << cr_screen;
  const std::string note =
      " has LF line ends and no CR; RETURN is CR, so each LF was an "
      "ordinary key (--lf-is-return takes LF as RETURN)\n";
  struct Case {
    std::vector<std::string> args;
    std::string stdin_file;
    bool as_cr;  // the same screen as the CR file's
    std::string err;
  };
  const Case cases[] = {
      {{folder + "/lf"}, "", false, "savings: " + folder + "/lf" + note},
      {{"-"}, folder + "/lf", false, "savings: standard input" + note},
      {{folder + "/lf", "--lf-is-return"}, "", true, ""},
      {{"--lf-is-return", "-"}, folder + "/lf", true, ""},
      // CR LF is one line end under --lf-is-return; without it the file holds
      // a CR, so there is no note, and the LF keys are the screen's business.
      {{folder + "/crlf", "--lf-is-return"}, "", true, ""},
      {{folder + "/crlf"}, "", false, ""},
      {{folder + "/cr", "--lf-is-return"}, "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::vector<std::string> argv{SAVINGS_EXE, "replay"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessOptions options;
    options.stdin_file = c.stdin_file;
    ProcessResult run = RunProcess(argv, options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out == cr_screen, c.as_cr) << run.out;
  }
}

// A CR LF whose CR ends one read of the file and whose LF begins the next
// is one line end all the same: one RETURN more would leave the result
// (RETURN there starts the next calculation). Replay reads 4,096 bytes at
// a time: "11", then "9" and BS 2,040 times (typed and rubbed out), then
// the three entries, so that the years' CR is byte 4,096. 100,000 at 5 %
// for 10 years: 162,889 yen (100,000·1.05¹⁰ = 162,889.46).
TEST(ReplayFiles, CrLfAcrossTwoReadsIsOneReturn) {
  TempFolder temp("replay-crlf-blocks");
  std::string pad;
  for (int i = 0; i < 2040; ++i) pad += "9\b";
  const std::string crlf = "11" + pad + "100000\r\n5\r\n10\r\n";
  ASSERT_EQ(crlf.rfind('\r'), 4095u);
  Write(temp.path() + "/crlf", crlf);
  Write(temp.path() + "/cr", "11" + pad + "100000\r5\r10\r");
  ProcessResult cr = RunProcess({SAVINGS_EXE, "replay", temp.path() + "/cr"});
  ASSERT_NE(cr.out.find("162,889円になります"), std::string::npos) << cr.out;
  ProcessResult run = RunProcess({SAVINGS_EXE, "replay", temp.path() + "/crlf", "--lf-is-return"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, cr.out);
}

}  // namespace
}  // namespace savings
