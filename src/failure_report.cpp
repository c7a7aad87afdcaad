// Formatting and writing the failure report.
#include "failure_report.h"

#include <array>

std::string format_failure_report(std::string_view class_name, std::string_view module, std::uint32_t location,
                                  std::string_view message) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::array<char, 8> location_digits{};
  for (std::size_t index = location_digits.size(); index-- > 0; location >>= 4U) {
    location_digits[index] = kHexDigits[location & 0xFU];
  }
  std::string report;
  report.append("Exception ").append(class_name);
  report.append(" in module ").append(module);
  report.append(" at ").append(location_digits.data(), location_digits.size()).append(".\r\n");
  report.append(message);
  if (!message.empty() && message.back() != '.') {
    report.push_back('.');
  }
  report.append("\r\n\r\n");
  return report;
}

namespace {

// Standard error has no buffer. Its own errors are ignored: there is nowhere
// left to report them.
void write_to_standard_error(std::string_view text) {
  const platform::Handle handle = platform::standard_handle(platform::StandardStream::error);
  while (handle != platform::kNoHandle && !text.empty()) {
    const platform::TransferResult result = platform::write_some(handle, text.data(), text.size());
    if (result.error != 0 || result.count == 0) {
      return;
    }
    text.remove_prefix(result.count);
  }
}

}  // namespace

void end_with_failure_report(const EInOutError& error, TextChannel& results_file) {
  write_out_whole_lines(results_file);
  flush_channel(standard_output());
  take_pending_io_code();
  std::string report =
      format_failure_report(EInOutError::class_name, platform::module_name(), error.location(), error.message());
  platform::convert_for_console(report);
  write_to_standard_error(report);
  platform::exit_process(1);
}
