// The end-to-end tests' terminal: the program started on a pseudo-terminal
// as from a shell, and what it shows there; and a wait for a running
// program to block.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "end_to_end_fixture.h"
#include "program_runner.h"

namespace end_to_end {

// Waits until `reached()` holds and the process `pid` is blocked: asleep
// and using no processor time over several looks in a row. False after half
// a minute.
inline bool wait_until_blocked(pid_t pid, const std::function<bool()>& reached) {
  const auto sample = [pid] {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat_file, line);
    // After the name in parentheses: state, then 10 fields, then utime and stime.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state;
    std::string skipped;
    fields >> state;
    for (int field = 0; field < 10; ++field) {
      fields >> skipped;
    }
    unsigned long long user = 0;
    unsigned long long system = 0;
    fields >> user >> system;
    return std::pair{state, user + system};
  };
  int quiet = 0;
  unsigned long long last_time = ~0ULL;
  for (int attempt = 0; attempt < 3000 && quiet < 5; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto [state, time] = sample();
    quiet = reached() && state == "S" && time == last_time ? quiet + 1 : 0;
    last_time = time;
  }
  return quiet == 5;
}

// Looks without reaping, so that wait_for_exit still finds the child.
inline bool is_running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

class Terminal : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    open_terminal();
  }
  void TearDown() override {
    close(master_);
    EndToEnd::TearDown();
  }

  // A new terminal for the next run of the same test.
  void reopen() {
    close(master_);
    open_terminal();
  }

  void open_terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_NE(master_, -1);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_NE(slave_, -1);
    termios settings{};
    tcgetattr(slave_, &settings);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave_, TCSANOW, &settings);
  }

  // How long a test waits for what it expects on the terminal, in all: a
  // program that goes on writing something else fails within it.
  static constexpr std::chrono::seconds kTerminalDeadline{60};

  // Reads from the terminal until what it shows satisfies `enough`, the
  // terminal closes, or the deadline has passed; what it shows.
  std::string read_terminal_until(const std::function<bool(const std::string& shown)>& enough) const {
    const auto deadline = std::chrono::steady_clock::now() + kTerminalDeadline;
    std::string text;
    char buffer[256];
    pollfd ready{master_, POLLIN, 0};
    while (!enough(visible(text))) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) {
        break;
      }
      const ssize_t length = read(master_, buffer, sizeof buffer);
      if (length <= 0) {
        break;
      }
      text.append(buffer, static_cast<std::size_t>(length));
    }
    return visible(text);
  }

  // The same, until what it shows contains `marker`.
  std::string read_terminal_until(std::string_view marker) const {
    return read_terminal_until([marker](const std::string& shown) { return shown.find(marker) != std::string::npos; });
  }

  // Under Wine the terminal shows Wine's own console: it hides and shows the
  // cursor around every write and echoes what is typed. Those control
  // sequences are not the program's bytes and are removed; on Linux the
  // bytes are compared as they come.
  static std::string visible(const std::string& text) {
    if (!under_wine()) {
      return text;
    }
    std::string shown;
    for (std::size_t index = 0; index < text.size(); ++index) {
      if (text[index] == '\x1b' && index + 1 < text.size() && text[index + 1] == '[') {
        index += 2;
        while (index < text.size() && (text[index] < '@' || text[index] > '~')) {
          ++index;
        }
      } else {
        shown.push_back(text[index]);
      }
    }
    return shown;
  }

  pid_t start_at_prompt();
  void type(const std::string& typed) const;

  bool wait_for_raw_terminal() const {
    for (int attempt = 0; attempt < 3000; ++attempt) {
      termios settings{};
      if (tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ICANON) == 0) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  int master_ = -1;
  int slave_ = -1;
};

// Starts the program on the terminal, as from a shell (the terminal is its
// controlling terminal), and waits for its prompt.
inline pid_t Terminal::start_at_prompt() {
  const pid_t pid = start_program(work(), {slave_, slave_, capture_descriptor("stderr")}, [] {
    setsid();
    ioctl(STDIN_FILENO, TIOCSCTTY, 0);
  });
  close(slave_);
  EXPECT_EQ(read_terminal_until(kPrompt), kPrompt);
  EXPECT_TRUE(is_running(pid)) << "waits for the limit";
  return pid;
}

// Types a line of input; Enter sends a carriage return.
inline void Terminal::type(const std::string& typed) const {
  if (under_wine()) {
    // Wine's console reads the terminal raw and switches it over only when
    // the program reads; typing earlier would be taken by the line discipline.
    ASSERT_TRUE(wait_for_raw_terminal());
  }
  ASSERT_EQ(write(master_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
}

}  // namespace end_to_end
