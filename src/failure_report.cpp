// Formatting and writing the failure report.
#include "failure_report.h"

#include <array>

#include "platform.h"
#include "process.h"
#include "text_channel.h"
#include "write_all.h"

// Builds the text only and touches no I/O state. The location is taken by value, so shifting it
// while its digits are made leaves the caller's copy alone.
std::string format_failure_report(std::string_view class_name, std::string_view module, std::uint32_t location,
                                  std::string_view message) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::array<char, 8> location_digits{};
  // Fills from the last place backwards, one low hexadecimal digit a step, so leading zeros stay:
  // 0x4A1F gives 00004A1F.
  for (std::size_t index = location_digits.size(); index-- > 0; location >>= 4U) {
    location_digits[index] = kHexDigits[location & 0xFU];
  }
  std::string report;
  report.append("Exception ").append(class_name);
  report.append(" in module ").append(module);
  report.append(" at ").append(location_digits.data(), location_digits.size()).append(".\r\n");
  report.append(message);
  // The empty test must come first, since back() on an empty view is undefined.
  if (!message.empty() && message.back() != '.') {
    report.push_back('.');
  }
  report.append("\r\n\r\n");
  return report;
}

void end_with_failure_report(const EInOutError& error) {
  write_out_whole_lines(output_file());
  flush_channel(standard_output());
  // Drops any code the two steps above recorded; the report is made from `error`, which carries
  // its own code and message.
  take_pending_io_code();
  std::string report =
      format_failure_report(EInOutError::class_name, platform::module_name(), error.location(), error.message());
  platform::convert_for_console(report);
  // Standard error has no buffer. Its own errors are ignored: there is
  // nowhere left to report them.
  const platform::Handle error_stream = platform::standard_handle(platform::StandardStream::error);
  // Without a handle the report is skipped, but the process still ends with status 1.
  if (error_stream != platform::kNoHandle) {
    write_all(platform::write_some, error_stream, report.data(), report.size());
  }
  platform::exit_process(1);
}
