// The pending I/O code, the check, and the messages of the codes.
#include "io_error.h"

#include <charconv>

namespace {

// Zero means that nothing is pending, so recording 0 also clears an earlier code.
int pending_code = 0;

std::string_view message_for_code(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    // An empty text tells the constructor to write the numbered form.
    default:
      return {};
  }
}

}  // namespace

EInOutError::EInOutError(int code, std::uint32_t location) : code_(code), location_(location) {
  const std::string_view fixed = message_for_code(code);
  if (!fixed.empty()) {
    // Copies at most 31 characters into the zero-filled array, so a terminating zero remains for
    // message() and what().
    fixed.copy(message_.data(), message_.size() - 1);
    return;
  }
  constexpr std::string_view prefix = "I/O error ";
  prefix.copy(message_.data(), prefix.size());
  // The prefix takes 10 of the 31 usable characters; the 21 left hold any 32-bit int, whose
  // longest form has 11.
  std::to_chars(message_.data() + prefix.size(), message_.data() + message_.size() - 1, code);
}

void record_io_error(int code) { pending_code = code; }

int take_pending_io_code() {
  const int code = pending_code;
  pending_code = 0;
  return code;
}

void check_io(std::uint32_t location) {
  // Taking the code clears it before the throw, so a handler starts with none pending.
  const int code = take_pending_io_code();
  if (code != 0) {
    throw EInOutError(code, location);
  }
}
