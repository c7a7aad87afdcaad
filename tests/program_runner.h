// Starts the program under test in a folder of its own, with the standard
// streams a test chooses, and collects what it leaves behind.
//
// The program's command line comes from ZEMBROVIK_COMMAND (words separated
// by blanks), its module name in failure reports from ZEMBROVIK_MODULE; both
// default to the executable of this build. With ZEMBROVIK_X86_64_CPU set to
// a processor model, qemu-x86_64 runs the program as that processor would.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Descriptors of the test process that become the child's 0, 1 and 2;
// -1 leaves that stream closed in the child.
struct ChildStreams {
  int input = -1;
  int output = -1;
  int error = -1;
};

const std::string& expected_module_name();

// The program's command line: ZEMBROVIK_COMMAND's words, or this build's
// executable.
const std::vector<std::string>& command_words();

// The command line with `program` in place of the program's file (its last
// word), for a copy of the program started the same way.
std::vector<std::string> command_for(const std::string& program);

// Starts the program in `folder`, its command line after `prefix` (a tool
// that runs it, such as valgrind). `in_child` runs in the new process just
// before the program is executed.
pid_t start_program(const std::filesystem::path& folder, ChildStreams streams,
                    const std::function<void()>& in_child = {}, const std::vector<std::string>& prefix = {});

// Starts the command line `words` in `folder`, as start_program does.
pid_t start_command(const std::filesystem::path& folder, const std::vector<std::string>& words, ChildStreams streams,
                    const std::function<void()>& in_child = {});

// Waits for the program; its exit status, or 128 + the signal that ended it.
// Throws std::runtime_error when there is no such child to wait for.
int wait_for_exit(pid_t pid);

// A pipe already holding `input`, its writing end closed; returns the
// reading end.
int pipe_holding(std::string_view input);

std::string read_file(const std::filesystem::path& path);

// The source files the runner reads, README.md and the fixtures' folder:
// where ZEMBROVIK_README and ZEMBROVIK_FIXTURES say, else in the source
// tree. A run as another user copies them where that user can read them.
std::filesystem::path readme_path();
std::filesystem::path fixtures_folder();

// The whole of a source file; throws std::runtime_error when it cannot be
// read, so that a test fails on the file, not on what it lacks.
std::string read_source_file(const std::filesystem::path& path);
