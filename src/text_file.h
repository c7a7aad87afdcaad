// Text channels: standard input, standard output and one named output file,
// each with a 128-byte buffer, and the I/O error discipline around them.
//
// Contract:
// - No operation stops on failure. Each records a pending I/O code (the
//   system's code, or 104 when standard input cannot be opened, 105 when
//   standard output has no usable handle, 106 for a number that cannot be
//   converted, 103 for a named file that is not open); a later failure
//   overwrites an earlier one. check_io() after each statement raises
//   EInOutError for a pending code and clears it.
// - Standard channels open at their first use. Standard output is examined
//   then: a character device is written out at the end of every output
//   statement, anything else in whole 128-byte blocks and the rest when
//   flushed. The named file is written in whole blocks and the rest at close.
// - A write that stores fewer bytes than asked is continued until every byte
//   is stored or the system reports an error. Bytes the system refused stay
//   buffered, so a later flush can still try them; once a write of an output
//   statement is refused, nothing more of that statement is buffered, so no
//   byte is skipped or written out of order.
// - write_out_whole_lines() is the failure path's end of an output file: it
//   leaves the file holding only whole lines, a prefix of what was written.
// - Input is read in blocks of at most 128 bytes. The byte 26 ends the input:
//   neither it nor anything after it is ever read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform.h"

inline constexpr std::size_t kChannelBufferSize = 128;

inline constexpr int kIoFileNotOpen = 103;
inline constexpr int kIoInputUnavailable = 104;
inline constexpr int kIoOutputUnavailable = 105;
inline constexpr int kIoInvalidNumber = 106;

enum class ChannelKind { standard_input, standard_output, named_file };

struct TextChannel {
  ChannelKind kind = ChannelKind::named_file;
  platform::Handle handle = platform::kNoHandle;
  bool is_open = false;
  bool writes_each_statement = false;
  bool input_ended = false;
  bool statement_refused = false;        // a write of this output statement failed
  std::size_t length = 0;                // bytes held in the buffer
  std::size_t position = 0;              // input: next unread byte of the buffer
  std::uint64_t bytes_stored = 0;        // output: bytes the system has taken
  std::uint64_t whole_lines_stored = 0;  // output: of those, up to the last line end
  std::array<char, kChannelBufferSize> buffer{};
};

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

TextChannel& standard_input();
TextChannel& standard_output();

// Returns the pending I/O code (0 for none) and clears it.
int take_pending_io_code();

// Raises EInOutError carrying the pending code and `location` (which names
// the place of the check in a failure report), and clears the code.
void check_io(std::uint32_t location);

// Binds an input channel to a handle that is already open.
void attach_input(TextChannel& channel, platform::Handle handle);

// Reads a whole number: skips bytes of code 32 or less across lines, takes a
// token of at most 32 bytes and converts it. Input that ends first gives 0.
std::int32_t read_integer(TextChannel& input);

// Discards input up to and including the next line end (LF, CR LF, or CR at
// the end of input).
void skip_line(TextChannel& input);

// Converts a token: an optional sign, then decimal digits or a hexadecimal
// prefix ($, x, X, 0x, 0X) with at most 8 significant hexadecimal digits.
// False for anything else and for a decimal value outside 32 bits.
bool convert_integer(std::string_view token, std::int32_t& value);

// Creates (or empties) the named file and binds the channel to it.
void create_file(TextChannel& channel, const char* name);

void write_text(TextChannel& output, std::string_view text);
void write_number(TextChannel& output, std::int64_t number);
void write_line_end(TextChannel& output);

// Ends an output statement: a console channel is written out now, unless
// the statement was refused.
void end_output_statement(TextChannel& output);

// Writes out every buffered byte. Does nothing for a channel that is not open.
void flush_channel(TextChannel& output);

// Writes out the buffer and closes the handle. When the write fails the
// channel stays open for write_out_whole_lines().
void close_file(TextChannel& channel);

// Writes out the buffer up to its last line end and, where the file then
// ends inside a line (a block that ended mid-line was stored, a later one
// refused), cuts it back to its last line end. Errors stay pending for the
// caller to drop: there is nowhere left to report them.
void write_out_whole_lines(TextChannel& output);
