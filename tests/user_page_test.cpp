// Holds README.md to what the program does: its example session gives the
// bytes it shows, and every row of its tables of error codes and failure
// locations names a cause that, reproduced here, gives that row's report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "end_to_end_fixture.h"
#include "program_runner.h"
#include "terminal_fixture.h"

namespace end_to_end {
namespace {

// Reads README on the first call only; later calls return the same string, so the reference stays
// valid for every lookup.
const std::string& user_page() {
  static const std::string text = read_source_file(readme_path());
  return text;
}

// The text of README's section `heading`, up to the next section.
std::string section(const std::string& heading) {
  // The line ends on both sides make the whole heading line match, so a longer heading that merely
  // begins with the same words is not taken.
  const std::size_t start = user_page().find("\n## " + heading + "\n");
  EXPECT_NE(start, std::string::npos) << heading;
  // Starting one past `start` skips the section's own heading. For the last section `end` is npos,
  // and the length `end - start` then still covers the rest of the text.
  const std::size_t end = user_page().find("\n## ", start + 1);
  return user_page().substr(start, end - start);
}

// Empty lines are kept, but a final line end adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The rows of the table whose header line starts with `header`, each as
// its cells without the blanks around them.
std::vector<std::vector<std::string>> table_rows(const std::string& text, const std::string& header) {
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = lines_of(text);
  std::size_t index = 0;
  while (index < lines.size() && !lines[index].starts_with(header)) {
    ++index;
  }
  EXPECT_LT(index, lines.size()) << "no table headed " << header;
  // Skips two lines, the header and the rule of dashes beneath it, then stops at the first line
  // that does not begin with a bar, which ends the table.
  for (index += 2; index < lines.size() && lines[index].starts_with("|"); ++index) {
    std::vector<std::string> cells;
    // Without the leading bar the first cell is the first column. The closing bar adds no cell,
    // since nothing follows it: "| 2 | text | cause |" gives three cells.
    std::istringstream row(lines[index].substr(1));
    for (std::string cell; std::getline(row, cell, '|');) {
      // A cell of blanks alone becomes empty here: npos makes the first erase take everything, and
      // npos + 1 is 0 in the second. The check for a row without a cause relies on that.
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    rows.push_back(cells);
  }
  return rows;
}

// The lines of the first fenced block in `text`.
std::vector<std::string> first_block(const std::string& text) {
  // The four skipped characters are the fence and its line end, so the opening fence must carry no
  // language name.
  const std::size_t start = text.find("```\n") + 4;
  return lines_of(text.substr(start, text.find("```", start) - start));
}

// od prints 16 bytes a line, so two lines show at most the first 32 bytes of the file.
std::string od_of_first_bytes(const fs::path& file) {
  const std::string command = "od -c '" + file.string() + "' | head -2";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[256];
  for (std::size_t length; (length = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    text.append(buffer, length);
  }
  pclose(pipe);
  return text;
}

class UserPage : public EndToEnd {
 protected:
  // A new empty folder for the next run of the same test.
  void start_afresh() {
    // Removes symbolic links themselves and not what they point to, so a results file linked to
    // /dev/full leaves the device alone.
    fs::remove_all(work());
    fs::create_directory(work());
  }
};

// The session as a terminal shows it: the typed limit after the prompt,
// each line as it comes; then the first bytes of the results file in od.
TEST_F(UserPage, TheExampleSessionShowsWhatTheProgramWrites) {
  const std::vector<std::string> session = first_block(section("Example session"));
  // The lines at index 0 and 1 are read below, so a shorter block has to stop the test here.
  ASSERT_GE(session.size(), 2U);
  EXPECT_EQ(session[0], "$ zembrovik");
  ASSERT_TRUE(session[1].starts_with(kPrompt));
  // What follows the prompt on that line is what the user typed, and it becomes the input of the
  // run.
  const std::string limit = session[1].substr(std::string(kPrompt).size());
  std::string pairs;
  std::size_t index = 2;
  // The page has plain line ends where the program writes "\r\n", so each pair gets its full line
  // end back. The next shell command ends the pairs.
  for (; index < session.size() && !session[index].starts_with("$ "); ++index) {
    pairs += session[index] + "\r\n";
  }
  const Outcome outcome = run(limit + "\n");
  EXPECT_EQ(outcome.status, 0);
  // The typed limit and its line end are the terminal's echo, not the program's output, so the
  // pairs follow the prompt directly here.
  EXPECT_EQ(outcome.output, kPrompt + pairs);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(results(), pairs);

  ASSERT_LT(index, session.size());
  EXPECT_EQ(session[index], "$ od -c Zembrovik.out | head -2");
  std::string od_lines;
  for (++index; index < session.size(); ++index) {
    od_lines += session[index] + "\n";
  }
  EXPECT_EQ(od_of_first_bytes(results_path()), od_lines);
}

// One case for each row of the two tables: the code it gives, where, and
// how it is caused. Under Wine a few codes differ, and a few causes cannot
// be set up from a Linux parent; each says so.
struct FailureCase {
  // Key into the code table. Two cases may share a code when the same failure can arise at
  // different locations or from different causes.
  int code;
  const char* location;
  // Called only when the case's turn comes, after the folder has been emptied, so the files it
  // sets up are there for its own run alone.
  std::function<Outcome()> cause;
  // Empty means that Wine reports the same message as the table.
  std::string under_wine_message;        // what Wine reports instead, when it differs
  const char* not_under_wine = nullptr;  // why the cause cannot arise there
  // Why the cause arises only for a program linked statically and run
  // natively, when it does.
  const char* only_linked_statically = nullptr;
};

TEST_F(UserPage, EveryCodeAndLocationInTheTablesComesFromItsCause) {
  const std::string status_section = section("Exit status and failure reports");
  std::map<int, std::string> messages;
  for (const std::vector<std::string>& row : table_rows(status_section, "| code |")) {
    ASSERT_GE(row.size(), 3U);
    EXPECT_FALSE(row[2].empty()) << "the row of code " << row[0] << " names no cause";
    messages[std::stoi(row[0])] = row[1];
  }
  std::set<std::string> locations;
  for (const std::vector<std::string>& row : table_rows(status_section, "| location |")) {
    locations.insert(row[0]);
  }

  const std::vector<FailureCase> cases = {
      {2, "00401010",
       [&] {
         fs::create_symlink("missing/Zembrovik.out", results_path());
         return run("100\n");
       },
       ""},
      {3, "00401010",
       [&] {
         std::ofstream(work() / "plain") << "";
         fs::create_symlink("plain/Zembrovik.out", results_path());
         return run("100\n");
       },
       "I/O error 267"},
      {4, "00401010",
       [&] {
         // The standard streams take the three descriptors the limit leaves.
         return run_with({pipe_holding("100\n"), -2, -1}, [] {
           const rlimit three{3, 3};
           setrlimit(RLIMIT_NOFILE, &three);
         });
       },
       "", nullptr,
       "a dynamic loader, qemu-user and Wine need descriptors of their own first, and fail before the program "
       "runs"},
      {5, "00401030",
       [&] {
         std::ofstream(work() / "input") << "100\n";
         return run_with({open((work() / "input").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC), -2, -1});
       },
       // A Linux descriptor handed to Wine keeps its own access, and the
       // read fails as EBADF would; a Windows handle gives 5.
       "I/O error 6"},
      {5, "00401070",
       [&] {
         std::ofstream(work() / "output") << "";
         return run_with({pipe_holding("100\n"), open((work() / "output").c_str(), O_RDONLY | O_CLOEXEC), -1});
       },
       // The same for a write, at the first write standard output makes.
       "I/O error 6"},
      {31, "00401010",
       [&] {
         fs::create_symlink("Zembrovik.out", results_path());
         return run("100\n");
       },
       "I/O error 1921"},
      {32, "00401010",
       [&] {
         const int into_results = open(results_path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
         return run_with({pipe_holding("100\n"), into_results, -1});
       },
       ""},
      {32, "00401010",
       [&] {
         std::ofstream(results_path()) << "100\n";
         return run_with({open(results_path().c_str(), O_RDONLY | O_CLOEXEC), -2, -1});
       },
       ""},
      {104, "00401030",
       [&] {
         return run_with({-1, -2, -1});
       },
       "", "Wine hands a closed descriptor on as a handle whose reads fail"},
      {105, "00401020",
       [&] {
         return run_with({pipe_holding("100\n"), -1, -1});
       },
       "", "Wine hands a closed descriptor on as a handle whose writes fail"},
      {106, "00401030", [&] { return run("abc\n"); }, ""},
      {112, "00401020",
       [&] {
         return run_with({pipe_holding("100\n"), open("/dev/full", O_WRONLY | O_CLOEXEC), -1});
       },
       ""},
      {112, "00401040",
       [&] {
         fs::create_symlink("/dev/full", results_path());
         return run("10000\n");
       },
       ""},
      {112, "00401060",
       [&] {
         fs::create_symlink("/dev/full", results_path());
         return run("100\n");
       },
       ""},
      {232, "00401050",
       [&] {
         return run_with({pipe_holding("10000\n"), pipe_without_reader(), -1});
       },
       pipe_gone_message()},
      {232, "00401070",
       [&] {
         return run_with({pipe_holding("2371\n"), pipe_without_reader(), -1});
       },
       pipe_gone_message()},
      {1117, "00401020",
       [&] {
         // A terminal whose other side has been closed.
         int master = -1;
         int terminal = -1;
         EXPECT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
         close(master);
         fcntl(terminal, F_SETFD, FD_CLOEXEC);
         return run_with({pipe_holding("100\n"), terminal, -1});
       },
       "I/O error 21"},
  };

  std::set<int> codes_caused;
  std::set<std::string> locations_reached;
  for (const FailureCase& failure : cases) {
    SCOPED_TRACE(testing::Message() << "code " << failure.code << " at " << failure.location);
    codes_caused.insert(failure.code);
    locations_reached.insert(failure.location);
    ASSERT_EQ(messages.count(failure.code), 1U) << "no row for this code";
    if ((under_wine() && failure.not_under_wine != nullptr) ||
        (failure.only_linked_statically != nullptr && (!linked_statically() || under_emulator() || under_wine()))) {
      continue;
    }
    start_afresh();
    const Outcome outcome = failure.cause();
    const std::string message =
        under_wine() && !failure.under_wine_message.empty() ? failure.under_wine_message : messages[failure.code];
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.error, report(failure.location, message));
  }
  std::set<int> codes_in_table;
  for (const auto& [code, message] : messages) {
    codes_in_table.insert(code);
  }
  EXPECT_EQ(codes_caused, codes_in_table) << "a row of the code table without a case, or a case without a row";
  EXPECT_EQ(locations_reached, locations) << "a row of the location table without a case, or the reverse";
}

// The manual page's table of codes names the codes of README's table, each
// with its message.
TEST_F(UserPage, TheManualPageNamesEveryCodeWithItsMessage) {
  std::map<int, std::string> readme_messages;
  for (const std::vector<std::string>& row : table_rows(section("Exit status and failure reports"), "| code |")) {
    readme_messages[std::stoi(row[0])] = row[1];
  }
  const std::string page = read_source_file(readme_path().parent_path() / "doc" / "zembrovik.1.in");
  const std::size_t start = page.find(".TS\nl l lx.\n");
  ASSERT_NE(start, std::string::npos) << "the manual page has no table of codes";
  std::map<int, std::string> page_messages;
  for (const std::string& line : lines_of(page.substr(start, page.find(".TE\n", start) - start))) {
    const std::size_t tab = line.find('\t');
    if (!line.empty() && line[0] >= '0' && line[0] <= '9' && tab != std::string::npos) {
      page_messages[std::stoi(line)] = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    }
  }
  EXPECT_EQ(page_messages, readme_messages);
}

// README's text with every run of blanks and line ends as one blank, so a
// sentence can be found however the page wraps it.
std::string flowing(const std::string& text) {
  std::string flowed;
  for (const char character : text) {
    const bool blank = character == ' ' || character == '\n';
    // A blank is kept only after a character that is not one, so leading blanks vanish and "a \n
    // b" becomes "a b".
    if (!blank || (!flowed.empty() && flowed.back() != ' ')) {
      flowed.push_back(blank ? ' ' : character);
    }
  }
  return flowed;
}

// Only the page is flowed, so `sentence` must itself use single blanks, and keep the page's
// backquotes.
void expect_page_says(const std::string& sentence) {
  EXPECT_NE(flowing(user_page()).find(sentence), std::string::npos) << "README does not say: " << sentence;
}

TEST_F(UserPage, ADynamicallyLinkedProgramCannotStartWithThreeOpenFiles) {
  if (linked_statically() || under_emulator() || under_wine()) {
    GTEST_SKIP() << "only the dynamic loader of a program run natively needs a descriptor of its own";
  }
  expect_page_says("cannot start at that limit (\"error while loading shared libraries: … Error 24\", status 127)");
  const Outcome outcome = run_with({pipe_holding("100\n"), -2, -1}, [] {
    const rlimit three{3, 3};
    setrlimit(RLIMIT_NOFILE, &three);
  });
  EXPECT_EQ(outcome.status, 127);
  // Checked in two parts, because the page's sentence leaves out what the loader prints between
  // them.
  EXPECT_NE(outcome.error.find("error while loading shared libraries"), std::string::npos) << outcome.error;
  EXPECT_NE(outcome.error.find("Error 24"), std::string::npos) << outcome.error;
  EXPECT_EQ(outcome.output, "");
}

// Standard input shared with whatever reads it next: the block holding the
// limit's line end is taken whole, and no more.
TEST_F(UserPage, AnInputSharedWithTheNextReaderIsTakenUpToTheEndOfItsFirstBlock) {
  expect_page_says("resumes after that block (at byte 128, or at the end of a shorter input)");
  std::string many_lines = "100\n";
  // Gives 4 + 79 * 4 = 320 bytes, well past one block, so reading a second block would show in the
  // offset.
  for (int line = 1; line < 80; ++line) {
    many_lines += "abc\n";
  }
  for (const auto& [input, resumes_at] :
       {std::pair<std::string, off_t>{"100\nSECOND\n", 11}, std::pair<std::string, off_t>{many_lines, 128}}) {
    SCOPED_TRACE(input.size());
    start_afresh();
    std::ofstream(work() / "in", std::ios::binary) << input;
    const int shared = open((work() / "in").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_NE(shared, -1);
    // The run closes the descriptor it is given; a copy shares the offset.
    const Outcome outcome = run_with({fcntl(shared, F_DUPFD_CLOEXEC, 0), -2, -1});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, std::string(kPrompt) + "(4,13)\r\n");
    // Moving by 0 from the current position only reports the offset. The short input, 4 + 7 = 11
    // bytes, is used up; the long one stops at 128.
    EXPECT_EQ(lseek(shared, 0, SEEK_CUR), resumes_at) << "where the next reader of the input goes on";
    close(shared);
  }
}

TEST_F(UserPage, ThirtySevenIsTheSmallestLimitThatFindsAPair) {
  expect_page_says("37 is the smallest limit that finds a pair, (4,13)");
  EXPECT_EQ(run("36\n").output, kPrompt);
  EXPECT_EQ(run("37\n").output, std::string(kPrompt) + "(4,13)\r\n");
}

TEST_F(Terminal, CtrlDOnAnEmptyLineAndCtrlVCtrlZEndTheInput) {
  if (under_wine()) {
    GTEST_SKIP() << "these are the Linux terminal's keys; Wine's console reads the terminal raw";
  }
  expect_page_says("Ctrl-D on an empty line ends the input");
  expect_page_says("Ctrl-V Ctrl-Z types the byte 26, which ends the input too");
  // Ctrl-V makes the terminal pass the next key on as a plain byte instead of acting on it, and
  // the carriage return then delivers the line.
  for (const std::string keys : {"\x04", "\x16\x1a\r"}) {
    SCOPED_TRACE(keys.size());
    const pid_t pid = start_at_prompt();
    type(keys);
    EXPECT_EQ(wait_for_exit(pid), 0);
    EXPECT_EQ(results(), "");
    EXPECT_EQ(read_file(capture("stderr")), "");
    reopen();
  }
}

TEST_F(Terminal, ClosingTheTerminalTheRunBelongsToEndsItAsAnInterruptDoes) {
  expect_page_says("Closing the terminal that the run belongs to (which sends SIGHUP) ends it in the same way");
  const pid_t pid = start_at_prompt();
  close(master_);
  // The number may soon belong to another file, so it must not be used or closed again.
  master_ = -1;
  const int status = wait_for_exit(pid);
  // A run killed by a signal is given as 128 plus its number, so SIGHUP, which is 1, gives 129.
  EXPECT_EQ(status, 128 + SIGHUP);
  EXPECT_EQ(read_file(capture("stderr")), "");
  EXPECT_EQ(results(), "");
}

TEST_F(UserPage, InputThatNeverEndsKeepsTheProgramReading) {
  expect_page_says("Input that never ends keeps the program reading");
  {
    SCOPED_TRACE("/dev/zero");
    const pid_t pid = start_program(
        work(), {open("/dev/zero", O_RDONLY | O_CLOEXEC), capture_descriptor("stdout"), capture_descriptor("stderr")});
    // It has read a mebibyte of NUL bytes and goes on.
    bool reading = false;
    // Waits at most 3000 times 10 ms, about 30 seconds, and stops as soon as enough has been read.
    for (int attempt = 0; attempt < 3000 && !reading; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream io("/proc/" + std::to_string(pid) + "/io");
      std::string field;
      unsigned long long bytes = 0;
      io >> field >> bytes;
      // The first line of the io file counts the bytes passed to read calls. If the file cannot be
      // read, `field` stays empty and the loop tries again.
      reading = field == "rchar:" && bytes > (1U << 20);
    }
    EXPECT_TRUE(reading);
    EXPECT_TRUE(is_running(pid));
    kill(pid, SIGKILL);
    EXPECT_EQ(wait_for_exit(pid), 128 + SIGKILL);
  }
  {
    SCOPED_TRACE("a first line without its end");
    start_afresh();
    int input_ends[2];
    // Close-on-exec keeps the write end out of the program, which would otherwise hold its own
    // input open.
    ASSERT_EQ(pipe2(input_ends, O_CLOEXEC), 0);
    ASSERT_EQ(write(input_ends[1], "100", 3), 3);
    const pid_t pid =
        start_program(work(), {input_ends[0], capture_descriptor("stdout"), capture_descriptor("stderr")});
    close(input_ends[0]);
    EXPECT_TRUE(wait_until_blocked(pid, [&] { return fs::exists(results_path()); }));
    EXPECT_TRUE(is_running(pid)) << "waits for the line's end";
    ASSERT_EQ(write(input_ends[1], "\n", 1), 1);
    // The write end is still open here, so the exit shows that the line's end is enough and the
    // end of input is not awaited.
    EXPECT_EQ(wait_for_exit(pid), 0);
    close(input_ends[1]);
    EXPECT_EQ(results(), "(4,13)\r\n");
  }
}

TEST_F(UserPage, AReplacedResultsFileIsEmptiedInPlaceAndALinkedFileIsWritten) {
  expect_page_says("An existing file is replaced: emptied in place and written again");
  expect_page_says("when `Zembrovik.out` is a symbolic link, the file it points to is written and the link stays");
  {
    SCOPED_TRACE("a hard link");
    // The old content is longer than the eight bytes of the new, so anything not emptied would
    // show. A new file put in its place would leave the x's in `other`.
    std::ofstream(results_path()) << std::string(200, 'x');
    fs::create_hard_link(results_path(), work() / "other");
    EXPECT_EQ(run("100\n").status, 0);
    EXPECT_EQ(read_file(work() / "other"), "(4,13)\r\n") << "the same file";
  }
  {
    SCOPED_TRACE("a symbolic link");
    start_afresh();
    std::ofstream(work() / "target") << std::string(200, 'x');
    fs::create_symlink("target", results_path());
    EXPECT_EQ(run("100\n").status, 0);
    EXPECT_TRUE(fs::is_symlink(results_path()));
    EXPECT_EQ(read_file(work() / "target"), "(4,13)\r\n");
  }
}

TEST_F(UserPage, AWritableResultsFileInAFolderWithoutWritePermissionIsWritten) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "run as root, which may write into any folder, so the case cannot arise";
  }
  expect_page_says(
      "In a folder that the user may not write to, a writable `Zembrovik.out` that is already there is written");
  std::ofstream(results_path()) << std::string(200, 'x');
  // Must follow the creation of the file: without write permission the folder takes no new
  // entries, though files in it can still be opened.
  fs::permissions(work(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const Outcome outcome = run("100\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(results(), "(4,13)\r\n");
}

}  // namespace
}  // namespace end_to_end
