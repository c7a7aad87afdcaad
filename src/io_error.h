// The I/O error discipline: a pending code that I/O steps record instead of
// stopping, and the check that turns it into an error.
//
// Contract: record_io_error() stores a code, overwriting an earlier one, so
// the last failure before a check is the one reported. check_io() raises
// EInOutError for a pending code and clears it. An EInOutError carries its
// code, the location of the check (which names it in a failure report), and
// the message of its code: the fixed text for 2, 3, 4, 5, 100, 101 and 106,
// "I/O error N" for every other code.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string_view>

// The text layer's own codes, beside the system's.
inline constexpr int kIoInputUnavailable = 104;
inline constexpr int kIoOutputUnavailable = 105;
inline constexpr int kIoInvalidNumber = 106;

class EInOutError : public std::exception {
 public:
  static constexpr std::string_view class_name = "EInOutError";

  EInOutError(int code, std::uint32_t location);

  int code() const { return code_; }
  std::uint32_t location() const { return location_; }
  std::string_view message() const { return message_.data(); }
  const char* what() const noexcept override { return message_.data(); }

 private:
  int code_;
  std::uint32_t location_;
  std::array<char, 32> message_{};
};

void record_io_error(int code);

// Returns the pending I/O code (0 for none) and clears it.
int take_pending_io_code();

// Raises EInOutError carrying the pending code and `location`, and clears
// the code; does nothing when no code is pending.
void check_io(std::uint32_t location);
