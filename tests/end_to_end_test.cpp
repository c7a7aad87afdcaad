// Runs the real executable in a fresh folder and checks the exact bytes of
// standard output, standard error and the results file, and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "end_to_end_fixture.h"
#include "program_runner.h"
#include "terminal_fixture.h"

namespace end_to_end {
namespace {

// The pairs up to the limit 10000, one line each.
const char* const kPairsTo10000[] = {"(4,13)",   "(4,61)",   "(16,73)",  "(16,111)", "(64,73)",
                                     "(32,131)", "(16,163)", "(4,181)",  "(64,127)", "(4,229)",
                                     "(8,239)",  "(13,256)", "(32,311)", "(32,641)", "(32,821)"};

// Every line of a run to the limit 2371 (from 2749 on, (67,82) is gone).
const std::string kLinesTo2371 =
    "(4,13)\r\n(4,61)\r\n(16,73)\r\n(16,111)\r\n(64,73)\r\n(67,82)\r\n(32,131)\r\n(4,229)\r\n(32,311)\r\n"
    "(64,309)\r\n";

std::string lines_to_10000(std::size_t count) {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) {
    text.append(kPairsTo10000[index]).append("\r\n");
  }
  return text;
}

struct RunCase {
  const char* input;
  std::string pairs;
};

class NormalRun : public EndToEnd, public testing::WithParamInterface<RunCase> {};

TEST_P(NormalRun, WritesEachPairToTheResultsFileAndStandardOutput) {
  const Outcome outcome = run(GetParam().input);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, kPrompt + GetParam().pairs);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(results(), GetParam().pairs);
  expect_only_results_file();
}

INSTANTIATE_TEST_SUITE_P(Limits, NormalRun,
                         testing::Values(RunCase{"", ""}, RunCase{"-7\n", ""}, RunCase{"3\n", ""},
                                         // At 16 and 34 the limit + 1 is examined, and its splits
                                         // pass without an admissible pair, more than one.
                                         RunCase{"16\n", ""}, RunCase{"34\n", ""}, RunCase{"36\n", ""},
                                         RunCase{"37\n", "(4,13)\r\n"},
                                         RunCase{" \t\r\n\n 100 and more\n1000\n", "(4,13)\r\n"},
                                         RunCase{"$3E8", "(4,13)\r\n(4,61)\r\n(16,73)\r\n(32,131)\r\n"},
                                         RunCase{"\x1a"
                                                 "100\n",
                                                 ""},
                                         RunCase{"2371\n", kLinesTo2371}, RunCase{"10000\r\n", lines_to_10000(15)}));

// The whole runs to 10^5 and 10^6 write the lines of the fixtures (the
// plain search's, which the differential tests hold the search to), on
// whatever processor the program divides for; one case a limit, so that a
// skip names only the run it skips.
struct LargeLimit {
  const char* limit;
  const char* fixture;
};

class LargeLimits : public EndToEnd, public testing::WithParamInterface<LargeLimit> {};

TEST_P(LargeLimits, GiveTheReferenceLines) {
  const auto& [limit, fixture] = GetParam();
  if (under_emulator() && !as_other_x86_64_processor() && std::string(limit) == "1000000") {
    GTEST_SKIP() << "under qemu-user for another processor the run to 10^6 takes minutes; the x86-64 legs and "
                    "the native build run it";
  }
  const std::string lines = read_source_file(fixtures_folder() / fixture);
  const Outcome outcome = run(std::string(limit) + "\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, kPrompt + lines);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(results(), lines);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LargeLimits,
                         testing::Values(LargeLimit{"100000", "pairs_to_100000.txt"},
                                         LargeLimit{"1000000", "pairs_to_1000000.txt"}),
                         [](const testing::TestParamInfo<LargeLimit>& info) {
                           return std::string("limit_") + info.param.limit;
                         });

TEST_F(EndToEnd, InvalidInputIsReportedAfterThePrompt) {
  const Outcome outcome = run("abc\n100\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, kPrompt);
  EXPECT_EQ(outcome.error, report("00401030", "Invalid numeric input"));
  EXPECT_EQ(results(), "");
}

TEST_F(EndToEnd, AnOldResultsFileIsReplaced) {
  std::ofstream(results_path()) << std::string(200, 'x');
  const Outcome outcome = run("100\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(results(), "(4,13)\r\n");
}

// Larger than 2^31 bytes, so a build without 64-bit file offsets cannot
// even look at it. Sparse: it takes no room on disk.
TEST_F(EndToEnd, AnOldResultsFileOfMoreThanTwoGibibytesIsReplaced) {
  std::ofstream(results_path()) << "x";
  fs::resize_file(results_path(), std::uintmax_t{3} << 30);
  const Outcome outcome = run("100\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(results(), "(4,13)\r\n");
}

TEST_F(EndToEnd, AResultsFileThatCannotBeCreatedStopsBeforeThePrompt) {
  fs::create_directory(results_path());
  const Outcome outcome = run("100\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.error, report("00401010", "File access denied"));
}

TEST_F(EndToEnd, ClosedStandardInputAndOutput) {
  if (under_wine()) {
    GTEST_SKIP() << "Wine passes a closed descriptor on as a handle whose reads and writes fail, "
                    "so the codes 104 and 105 cannot arise there";
  }
  // In each case the results file stays empty: it never takes the number of
  // a closed stream.
  const Outcome no_output = run_with({pipe_holding("100\n"), -1, -1});
  EXPECT_EQ(no_output.status, 1);
  EXPECT_EQ(no_output.error, report("00401020", "I/O error 105"));
  EXPECT_EQ(results(), "");

  const Outcome no_input = run_with({-1, -2, -1});
  EXPECT_EQ(no_input.status, 1);
  EXPECT_EQ(no_input.output, kPrompt);
  EXPECT_EQ(no_input.error, report("00401030", "I/O error 104"));
  EXPECT_EQ(results(), "");
}

TEST_F(EndToEnd, AClosedStandardErrorLosesTheReportButNotTheStatus) {
  const int status = wait_for_exit(start_program(work(), {pipe_holding("abc\n"), capture_descriptor("stdout"), -1}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(results(), "") << "the results file never takes the number of a closed stream";
  EXPECT_EQ(read_file(capture("stdout")), kPrompt);
}

TEST_F(EndToEnd, AFullDeviceAsStandardOutputFailsAtThePrompt) {
  const Outcome outcome = run_with({pipe_holding("100\n"), open("/dev/full", O_WRONLY | O_CLOEXEC), -1});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, report("00401020", "I/O error 112"));
  EXPECT_EQ(results(), "");
}

TEST_F(EndToEnd, AFullDeviceAsTheResultsFile) {
  fs::create_symlink("/dev/full", results_path());
  // Everything fits into the buffer: the failure comes at the close.
  const Outcome small = run("100\n");
  EXPECT_EQ(small.status, 1);
  EXPECT_EQ(small.output, std::string(kPrompt) + "(4,13)\r\n");
  EXPECT_EQ(small.error, report("00401060", "I/O error 112"));

  // The 14th pair fills the first block; standard output got the 13 before.
  const Outcome large = run("10000\n");
  EXPECT_EQ(large.status, 1);
  EXPECT_EQ(large.output, kPrompt + lines_to_10000(13));
  EXPECT_EQ(large.error, report("00401040", "I/O error 112"));
}

TEST_F(EndToEnd, AReadErrorOnStandardInputIsReported) {
  const Outcome outcome = run_with({open(work().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), -2, -1});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, kPrompt);
  // Wine reports a read from a directory as ERROR_INVALID_FUNCTION.
  EXPECT_EQ(outcome.error, report("00401030", under_wine() ? "I/O error 1" : "File access denied"));
  EXPECT_EQ(results(), "");
}

TEST_F(EndToEnd, AFolderWithoutWritePermissionStopsBeforeThePrompt) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "run as root, which may write into any folder, so the refusal cannot arise";
  }
  fs::permissions(work(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const Outcome outcome = run("100\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.error, report("00401010", "File access denied"));
  EXPECT_FALSE(fs::exists(results_path()));
}

TEST_F(EndToEnd, AReadOnlyResultsFileStopsBeforeThePrompt) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "run as root, which may replace a read-only file, so the refusal cannot arise";
  }
  const std::string earlier = "(4,13)\r\n";
  std::ofstream(results_path(), std::ios::binary) << earlier;
  fs::permissions(results_path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  const Outcome outcome = run("100\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.error, report("00401010", "File access denied"));
  EXPECT_EQ(results(), earlier);
}

TEST_F(EndToEnd, MemcheckFindsNoErrorInANormalOrAFailedRun) {
  if (under_wine()) {
    GTEST_SKIP() << "valgrind checks the Linux build; under Wine it would check Wine itself";
  }
  if (under_emulator()) {
    GTEST_SKIP() << "valgrind checks the native build; under qemu it would check qemu itself";
  }
  if (linked_statically()) {
    GTEST_SKIP() << "valgrind cannot replace the allocator of a statically linked program, and reports the C "
                    "library's own start-up";
  }
#ifdef ZEMBROVIK_PROGRAM_SANITIZED
  GTEST_SKIP() << "this build's program runs under the sanitizers, which valgrind cannot run";
#endif
  // A failed run ends inside the handler of its error, so the error object
  // is still alive then: possibly lost, and rightly not counted.
  struct MemcheckCase {
    const char* input;
    int status;
    std::string error;
  };
  const std::vector<std::string> memcheck = {"valgrind",
                                             "--quiet",
                                             "--error-exitcode=99",
                                             "--leak-check=full",
                                             "--errors-for-leak-kinds=definite,indirect",
                                             "--show-leak-kinds=definite,indirect"};
  for (const auto& [input, status, error] :
       {MemcheckCase{"2371\n", 0, ""}, MemcheckCase{"abc\n", 1, report("00401030", "Invalid numeric input")}}) {
    const int exit_status = wait_for_exit(start_program(
        work(), {pipe_holding(input), capture_descriptor("stdout"), capture_descriptor("stderr")}, {}, memcheck));
    if (exit_status == 127) {
      GTEST_SKIP() << "valgrind is not installed";
    }
    EXPECT_EQ(exit_status, status) << input;
    EXPECT_EQ(read_file(capture("stderr")), error) << input;
  }
}

class ClosedPipe : public EndToEnd {};

TEST_F(ClosedPipe, TheLastBytesOfStandardOutputAreReportedWhenTheyCannotBeWritten) {
  const Outcome outcome = run_with({pipe_holding("2371\n"), pipe_without_reader(), -1});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, report("00401070", pipe_gone_message()));
  EXPECT_EQ(results().size(), 92U) << "the results file was complete and closed";
}

TEST_F(ClosedPipe, TheResultsFileKeepsEveryPairWrittenBeforeTheFailure) {
  // Standard output's first block is full at the 13th pair.
  const Outcome outcome = run_with({pipe_holding("10000\n"), pipe_without_reader(), -1});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, report("00401050", pipe_gone_message()));
  EXPECT_EQ(results(), lines_to_10000(13));
}

TEST_F(EndToEnd, AShortWriteIsContinuedUntilTheSystemReportsTheError) {
  // A file size limit of 100 bytes makes the first block write store only
  // 100 of its 128 bytes; continuing it brings out the error. The signal of
  // the file size limit keeps its default action, which would end the run.
  // Windows has no such signal, and Wine does not ignore it for its programs.
  int output_ends[2];
  ASSERT_EQ(pipe2(output_ends, O_CLOEXEC), 0);
  const Outcome outcome = run_with({pipe_holding("10000\n"), output_ends[1], -1}, [] {
    signal(SIGXFSZ, under_wine() ? SIG_IGN : SIG_DFL);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  char output[512];
  const ssize_t length = read(output_ends[0], output, sizeof output);
  close(output_ends[0]);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(std::string(output, static_cast<std::size_t>(std::max<ssize_t>(length, 0))), kPrompt + lines_to_10000(13));
  EXPECT_EQ(outcome.error, report("00401040", "I/O error 31"));
  EXPECT_EQ(results(), lines_to_10000(10)) << "the 100 bytes stored, cut back to their last whole line";
}

// A standard stream that is the results file itself is refused before the
// file is emptied: input taken from it would be destroyed before it is read,
// and output into it would overwrite itself.
TEST_F(EndToEnd, AStandardStreamThatIsTheResultsFileIsRefusedBeforeEmptyingIt) {
  enum class Stream { input, output, error };
  const std::string earlier = "2371\n";
  for (const Stream stream : {Stream::input, Stream::output, Stream::error}) {
    SCOPED_TRACE(static_cast<int>(stream));
    std::ofstream(results_path(), std::ios::binary) << earlier;
    // As `< Zembrovik.out` and `>> Zembrovik.out` open it.
    const int into_results = stream == Stream::input ? open(results_path().c_str(), O_RDONLY | O_CLOEXEC)
                                                     : open(results_path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int output = capture_descriptor("stdout");
    const int error = capture_descriptor("stderr");
    const int status = wait_for_exit(start_program(
        work(), {stream == Stream::input ? into_results : pipe_holding("100\n"),
                 stream == Stream::output ? into_results : output, stream == Stream::error ? into_results : error}));
    close(into_results);
    close(output);
    close(error);
    EXPECT_EQ(status, 1);
    const std::string refusal = report("00401010", "I/O error 32");
    EXPECT_EQ(results(), stream == Stream::error ? earlier + refusal : earlier)
        << "the report goes where standard error goes";
    EXPECT_EQ(read_file(capture("stdout")), "") << "the run stops before the prompt";
    EXPECT_EQ(read_file(capture("stderr")), stream == Stream::error ? "" : refusal);
  }
}

// A parent may hand its pipes over non-blocking (event-loop runtimes do);
// the flag belongs to the pipe, shared with the parent, and must stay.
TEST_F(EndToEnd, NonBlockingStandardStreamsAreWaitedFor) {
  int input_ends[2];
  int output_ends[2];
  ASSERT_EQ(pipe2(input_ends, O_CLOEXEC | O_NONBLOCK), 0);
  ASSERT_EQ(pipe2(output_ends, O_CLOEXEC | O_NONBLOCK), 0);
  // Standard output is full before the program starts.
  std::string filler;
  const std::string chunk(4096, 'f');
  for (ssize_t stored = 0; stored >= 0;) {
    stored = write(output_ends[1], chunk.data(), chunk.size());
    if (stored > 0) {
      filler.append(chunk, 0, static_cast<std::size_t>(stored));
    }
  }
  const pid_t pid = start_program(work(), {input_ends[0], output_ends[1], capture_descriptor("stderr")});
  close(input_ends[0]);
  close(output_ends[1]);
  // The program waits for its empty input: it has created the results file,
  // the step before the read, and sleeps.
  ASSERT_TRUE(wait_until_blocked(pid, [&] { return fs::exists(results_path()); })) << "never waited for input";
  signal(SIGPIPE, SIG_IGN);  // a program that has already given up must fail the test, not end it
  EXPECT_EQ(write(input_ends[1], "2371\n", 5), 5) << "the program stopped reading";
  EXPECT_NE(fcntl(input_ends[1], F_GETFL) & O_NONBLOCK, 0) << "the input pipe's flags were changed";
  close(input_ends[1]);
  // It waits for its full output: it has written and closed the results
  // file, the step before its last write, and sleeps.
  ASSERT_TRUE(wait_until_blocked(pid, [&] { return results() == kLinesTo2371; })) << "never waited for output";
  EXPECT_NE(fcntl(output_ends[0], F_GETFL) & O_NONBLOCK, 0) << "the output pipe's flags were changed";
  std::string output;
  pollfd readable{output_ends[0], POLLIN, 0};
  char buffer[4096];
  for (ssize_t length = 1; length != 0 && poll(&readable, 1, 30000) == 1;) {
    length = read(output_ends[0], buffer, sizeof buffer);
    if (length > 0) {
      output.append(buffer, static_cast<std::size_t>(length));
    }
  }
  close(output_ends[0]);
  EXPECT_EQ(wait_for_exit(pid), 0);
  EXPECT_EQ(read_file(capture("stderr")), "");
  ASSERT_TRUE(output.starts_with(filler)) << "the bytes that filled the pipe come first";
  EXPECT_EQ(output.substr(filler.size()), kPrompt + kLinesTo2371);
  EXPECT_EQ(results(), kLinesTo2371);
}

// Waits until a running program holds the file at `path`: a write lock in
// our POSIX layer; under Wine the sharing lives in the Wine server, which
// registers it as it creates the file.
bool wait_until_held(const fs::path& path);

TEST_F(EndToEnd, TheModuleNameIsTheStartedExecutablesEvenAfterItIsReplaced) {
  if (under_wine()) {
    GTEST_SKIP() << "the copy is a Linux executable; Windows names a running module by its own file";
  }
  const fs::path copy = root_ / "renamed-copy";
  fs::copy_file(command_words().back(), copy);
  int input_ends[2];
  ASSERT_EQ(pipe2(input_ends, O_CLOEXEC), 0);
  const pid_t pid = start_command(work(), command_for(copy.string()),
                                  {input_ends[0], capture_descriptor("stdout"), capture_descriptor("stderr")});
  close(input_ends[0]);
  ASSERT_TRUE(wait_until_held(results_path()));
  // A rebuild while the program waits at the prompt.
  fs::remove(copy);
  std::ofstream(copy) << "rebuilt";
  ASSERT_EQ(write(input_ends[1], "abc\n", 4), 4);
  close(input_ends[1]);
  EXPECT_EQ(wait_for_exit(pid), 1);
  EXPECT_EQ(read_file(capture("stderr")), report("00401030", "Invalid numeric input", "renamed-copy"));
}

TEST_F(EndToEnd, AnExecutableNamedLikeARemovedOneKeepsItsWholeName) {
  if (under_wine()) {
    GTEST_SKIP() << "the copy is a Linux executable; Windows names a running module by its own file";
  }
  const fs::path copy = root_ / "zemb (deleted)";
  fs::copy_file(command_words().back(), copy);
  const int status =
      wait_for_exit(start_command(work(), command_for(copy.string()),
                                  {pipe_holding("abc\n"), capture_descriptor("stdout"), capture_descriptor("stderr")}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(capture("stderr")), report("00401030", "Invalid numeric input", "zemb (deleted)"));
}

// The name a caller gives the program (argv[0], as `exec -a` sets it) is
// not its module name: the path the system started it from is.
TEST_F(EndToEnd, WithoutProcTheModuleNameIsTheFileNameOfThePathThatStartedIt) {
  if (under_wine()) {
    GTEST_SKIP() << "Wine needs /proc; Windows names a running module by its own file";
  }
#ifdef ZEMBROVIK_PROGRAM_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime needs /proc";
#endif
  const fs::path copy = root_ / "renamed-copy";
  fs::copy_file(command_words().back(), copy);
  std::vector<std::string> words{"/bin/bash", "-c", "exec -a started-as \"$@\"", "bash"};
  for (const std::string& word : command_for(copy.string())) {
    words.push_back(word);
  }
  const int status = wait_for_exit(start_command(
      work(), words, {pipe_holding("abc\n"), capture_descriptor("stdout"), capture_descriptor("stderr")}, [] {
        // A mount namespace of its own with an empty /proc; only where that
        // is allowed.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
          _exit(125);
        }
      }));
  if (status == 125) {
    GTEST_SKIP() << "needs a mount namespace, which only a privileged user may create";
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(capture("stderr")), report("00401030", "Invalid numeric input", "renamed-copy"));
}

TEST(ProgramRunner, AWaitThatCannotSucceedFailsInsteadOfHanging) {
  const pid_t pid = fork();
  if (pid == 0) {
    _exit(0);
  }
  EXPECT_EQ(wait_for_exit(pid), 0);
  EXPECT_THROW(wait_for_exit(pid), std::runtime_error) << "the child was already reaped";
}

bool wait_until_held(const fs::path& path) {
  for (int attempt = 0; attempt < 3000; ++attempt) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd != -1) {
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      const bool held = under_wine() || (fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK);
      close(fd);
      if (held) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(EndToEnd, ASecondRunInTheSameFolderFindsTheResultsFileHeld) {
  int input_ends[2];
  ASSERT_EQ(pipe2(input_ends, O_CLOEXEC), 0);
  const pid_t first = start_program(work(), {input_ends[0], capture_descriptor("first"), -1});
  close(input_ends[0]);
  ASSERT_TRUE(wait_until_held(results_path()));

  const Outcome second = run("100\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.output, "");
  EXPECT_EQ(second.error, report("00401010", "I/O error 32"));

  ASSERT_EQ(write(input_ends[1], "100\n", 4), 4);
  close(input_ends[1]);
  EXPECT_EQ(wait_for_exit(first), 0);
  EXPECT_EQ(results(), "(4,13)\r\n");
  EXPECT_EQ(read_file(capture("first")), std::string(kPrompt) + "(4,13)\r\n");
}

// A record lock held by another program. Wine does not check a Linux
// program's lock, so zembrovik.exe replaces the file there (only a Windows
// process holds a file against Wine's sharing checks; the run of two
// programs covers that).
TEST_F(EndToEnd, AHeldResultsFileIsLeftAsItWas) {
  const std::string earlier(200, 'x');
  std::ofstream(results_path()) << earlier;
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const int fd = open(results_path().c_str(), O_WRONLY);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    fcntl(fd, F_SETLK, &lock);
    close(ready[1]);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char ignored;
  ASSERT_EQ(read(ready[0], &ignored, 1), 0);
  close(ready[0]);

  const Outcome outcome = run("100\n");
  kill(holder, SIGKILL);
  wait_for_exit(holder);
  if (under_wine()) {
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(results(), "(4,13)\r\n");
    return;
  }
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, report("00401010", "I/O error 32"));
  EXPECT_EQ(results(), earlier);
}

TEST_F(EndToEnd, ADeviceNamedLikeTheResultsFileIsSharedWithOtherPrograms) {
  // Another program holds a lock on the device (a shared one, which other
  // tests may hold at the same time); writing there is still everyone's to
  // do.
  const int held = open("/dev/zero", O_RDONLY | O_CLOEXEC);
  ASSERT_NE(held, -1);
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_SETLK, &lock), 0);
  fs::create_symlink("/dev/zero", results_path());
  const Outcome outcome = run("100\n");
  close(held);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, std::string(kPrompt) + "(4,13)\r\n");
  EXPECT_EQ(outcome.error, "");
}

TEST_F(Terminal, ReadsALimitTypedAfterEmptyLines) {
  const pid_t pid = start_at_prompt();
  type("\r\r100\r");
  EXPECT_NE(read_terminal_until("(4,13)\r").find("(4,13)\r"), std::string::npos);
  EXPECT_EQ(wait_for_exit(pid), 0);
  EXPECT_EQ(results(), "(4,13)\r\n");
  EXPECT_EQ(read_file(capture("stderr")), "");
}

TEST_F(Terminal, ShowsThePromptBeforeInputAndEachLineAsItIsFound) {
  const pid_t pid = start_at_prompt();
  // With the largest limit the run goes on for a very long time; the first
  // line must show long before.
  type("2147483647\r");
  // Compared as soon as the first line is whole, whatever it holds: a run
  // that writes other lines must not keep the test waiting for this one.
  const std::string shown = read_terminal_until([](const std::string& text) {
    if (!under_wine()) {
      return text.find('\n') != std::string::npos;
    }
    // Wine echoes the typed line first; the first pair ends at the first
    // ')' after it, and the byte after that shows how its line ends.
    const std::size_t echo = text.find("2147483647");
    const std::size_t pair_end = echo == std::string::npos ? echo : text.find(')', echo);
    return pair_end != std::string::npos && pair_end + 1 < text.size();
  });
  if (under_wine()) {
    // Wine echoes the typed line and renders line ends itself.
    const std::size_t echo = shown.find("2147483647");
    ASSERT_NE(echo, std::string::npos) << shown;
    EXPECT_NE(shown.find("(4,13)\r", echo), std::string::npos) << shown;
  } else {
    EXPECT_EQ(shown.substr(0, 8), "(4,13)\r\n");
  }
  EXPECT_TRUE(is_running(pid));
  kill(pid, SIGKILL);
  EXPECT_EQ(wait_for_exit(pid), 128 + SIGKILL);
  EXPECT_EQ(read_file(capture("stderr")), "");
}

}  // namespace
}  // namespace end_to_end
