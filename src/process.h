// Operating-system services for the process as a whole: its start, the
// name of its executable, the console's character set, and its end.
//
// Contract: prepare_process() puts the process into the state the program
// relies on: a write to a pipe without a reader, or past a file size limit,
// fails with an error instead of ending the process; the module name is
// taken now, while the executable is still the one that was started.
// module_name() is the executable's file name without its directory, as it
// was when the process started. Implemented once per platform:
// process_posix.cpp and process_win32.cpp.
#pragma once

#include <string>

namespace platform {

void prepare_process();

// Converts text for the console's character set, where the platform has
// one (the OEM code page on Windows); elsewhere it stays as it is.
void convert_for_console(std::string& text);

const std::string& module_name();

[[noreturn]] void exit_process(int status);

}  // namespace platform
