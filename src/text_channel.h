// Text channels: standard input, standard output and one named output file,
// each with a 128-byte buffer.
//
// Contract:
// - No operation stops on failure: each records a pending I/O code (see
//   io_error.h): the system's code, or 104 when standard input cannot be
//   opened, 105 when standard output has no usable handle, 106 for a number
//   that cannot be converted. A named file is only written once
//   create_file() has opened it.
// - Standard channels open at their first use. Standard output is examined
//   then: a character device is written out at the end of every output
//   statement, anything else in whole 128-byte blocks and the rest when
//   flushed. The named file is written in whole blocks and the rest at close.
// - Every write of a block stores all of it or reports the system's error.
//   Bytes the system refused stay buffered, so a later flush can still try
//   them; once a write of an output statement is refused, nothing more of
//   that statement is buffered, so no byte is skipped or written out of order.
// - write_out_whole_lines() is the failure path's end of an output file: it
//   leaves the file holding only whole lines, a prefix of what was written.
// - Input is read in blocks of at most 128 bytes. The byte 26 ends the input:
//   neither it nor anything after it is ever read.
// - Channels reach the system only through the platform layer (platform.h),
//   whose every call goes through the system-call table (system_calls.h),
//   where a test replaces one to make it fail.
// The channel's layout is text_channel_layout.h's, for this unit and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform.h"

struct TextChannel;

TextChannel& standard_input();
TextChannel& standard_output();
TextChannel& output_file();

// Binds an input channel to a handle that is already open.
void attach_input(TextChannel& channel, platform::Handle handle);

// Reads a whole number: skips bytes of code 32 or less across lines, takes a
// token of at most 32 bytes and converts it. Input that ends first gives 0.
std::int32_t read_integer(TextChannel& input);

// Discards input up to and including the next line end (LF, CR LF, or CR at
// the end of input).
void skip_line(TextChannel& input);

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
