// The last-chance end of a failed run.
//
// Contract: end_with_failure_report() writes out the whole lines the output
// file still holds, cutting it back to its last whole line where needed, and
// what standard output still holds (their own errors are ignored, so the
// report names the first failure), writes the report to standard error
// unbuffered, and ends the process with status 1. The report reads
//   Exception <class> in module <module> at <location>.CR LF
//   <message><"." unless empty or already ending in ".">CR LF
//   CR LF
// with the location as 8 uppercase hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io_error.h"

std::string format_failure_report(std::string_view class_name, std::string_view module, std::uint32_t location,
                                  std::string_view message);

[[noreturn]] void end_with_failure_report(const EInOutError& error);
