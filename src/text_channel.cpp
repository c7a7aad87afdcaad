// Buffered text channels over the platform's handles.
#include "text_channel.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "integer_token.h"
#include "io_error.h"
#include "text_channel_layout.h"
#include "write_all.h"

namespace {

constexpr char kEndOfInputByte = 26;

// Opens a standard channel at its first use; false (with a pending code)
// when it cannot be used.
bool ensure_open(TextChannel& channel) {
  if (channel.is_open) {
    return true;
  }
  switch (channel.kind) {
    case ChannelKind::standard_input: {
      const platform::Handle handle = platform::standard_handle(platform::StandardStream::input);
      if (handle == platform::kNoHandle) {
        record_io_error(kIoInputUnavailable);
        return false;
      }
      attach_input(channel, handle);
      return true;
    }
    case ChannelKind::standard_output: {
      const platform::Handle handle = platform::standard_handle(platform::StandardStream::output);
      if (handle == platform::kNoHandle) {
        record_io_error(kIoOutputUnavailable);
        return false;
      }
      channel.handle = handle;
      channel.is_open = true;
      channel.writes_each_statement = platform::is_character_device(handle);
      return true;
    }
    case ChannelKind::named_file:
      return false;  // opened only by create_file()
  }
  return false;
}

// The next input byte without consuming it, or -1 at the end of input (or
// after a failed read, whose code is pending).
int peek_byte(TextChannel& input) {
  if (input.position == input.length) {
    if (input.input_ended || !ensure_open(input)) {
      return -1;
    }
    const platform::TransferResult result = platform::read_some(input.handle, input.buffer.data(), input.buffer.size());
    input.position = 0;
    input.length = result.count;
    if (result.error != 0) {
      record_io_error(result.error);
      return -1;
    }
    if (result.count == 0) {
      input.input_ended = true;
      return -1;
    }
  }
  const char byte = input.buffer[input.position];
  if (byte == kEndOfInputByte) {
    input.input_ended = true;
    input.position = input.length = 0;
    return -1;
  }
  return static_cast<unsigned char>(byte);
}

void consume_byte(TextChannel& input) { ++input.position; }

constexpr int kBlank = 32;

// The length of the text up to and including its last line end; 0 when it
// holds none.
std::size_t through_last_line_end(std::string_view text) {
  const std::size_t line_end = text.rfind('\n');
  return line_end == std::string_view::npos ? 0 : line_end + 1;
}

// Writes out the first `count` buffered bytes and keeps the tally of bytes
// and whole lines stored. Bytes the system refused stay at the front of the
// buffer. False when a write failed.
bool write_out_front(TextChannel& output, std::size_t count) {
  const platform::TransferResult result = write_all(platform::write_some, output.handle, output.buffer.data(), count);
  if (result.error != 0) {
    record_io_error(result.error);
  }
  const std::size_t lines = through_last_line_end({output.buffer.data(), result.count});
  if (lines > 0) {
    output.whole_lines_stored = output.bytes_stored + lines;
  }
  output.bytes_stored += result.count;
  std::memmove(output.buffer.data(), output.buffer.data() + result.count, output.length - result.count);
  output.length -= result.count;
  return result.error == 0;
}

bool write_out_buffer(TextChannel& output) { return write_out_front(output, output.length); }

}  // namespace

TextChannel& standard_input() {
  static TextChannel channel{ChannelKind::standard_input};
  return channel;
}

TextChannel& standard_output() {
  static TextChannel channel{ChannelKind::standard_output};
  return channel;
}

TextChannel& output_file() {
  static TextChannel channel{ChannelKind::named_file};
  return channel;
}

void attach_input(TextChannel& channel, platform::Handle handle) {
  channel.handle = handle;
  channel.is_open = true;
  channel.input_ended = false;
  channel.length = channel.position = 0;
}

std::int32_t read_integer(TextChannel& input) {
  int byte = peek_byte(input);
  while (byte >= 0 && byte <= kBlank) {
    consume_byte(input);
    byte = peek_byte(input);
  }
  std::array<char, 32> token{};
  std::size_t token_length = 0;
  while (byte > kBlank && token_length < token.size()) {
    token[token_length++] = static_cast<char>(byte);
    consume_byte(input);
    byte = token_length < token.size() ? peek_byte(input) : -1;
  }
  std::int32_t value = 0;
  if (token_length > 0 && !convert_integer({token.data(), token_length}, value)) {
    record_io_error(kIoInvalidNumber);
    return 0;
  }
  return value;
}

void skip_line(TextChannel& input) {
  for (int byte = peek_byte(input); byte >= 0; byte = peek_byte(input)) {
    consume_byte(input);
    if (byte == '\n') {
      return;
    }
    if (byte == '\r') {
      const int next = peek_byte(input);
      if (next < 0) {
        return;
      }
      if (next == '\n') {
        consume_byte(input);
        return;
      }
    }
  }
}

void create_file(TextChannel& channel, const char* name) {
  const platform::OpenResult result = platform::create_output_file(name);
  if (result.error != 0) {
    record_io_error(result.error);
    return;
  }
  channel.kind = ChannelKind::named_file;
  channel.handle = result.handle;
  channel.is_open = true;
  channel.writes_each_statement = false;
  channel.statement_refused = false;
  channel.length = 0;
  channel.bytes_stored = channel.whole_lines_stored = 0;
}

void write_text(TextChannel& output, std::string_view text) {
  if (output.statement_refused || !ensure_open(output)) {
    return;
  }
  while (!text.empty()) {
    if (output.length == output.buffer.size() && !write_out_buffer(output)) {
      // Nothing more of this statement is taken, so no refused byte is
      // skipped and none comes out of order.
      output.statement_refused = true;
      return;
    }
    const std::size_t room = output.buffer.size() - output.length;
    const std::size_t taken = std::min(room, text.size());
    text.copy(output.buffer.data() + output.length, taken);
    output.length += taken;
    text.remove_prefix(taken);
  }
}

void write_number(TextChannel& output, std::int64_t number) {
  std::array<char, 20> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  write_text(output, {digits.data(), static_cast<std::size_t>(result.ptr - digits.data())});
}

void write_line_end(TextChannel& output) { write_text(output, "\r\n"); }

void end_output_statement(TextChannel& output) {
  if (output.is_open && output.writes_each_statement && !output.statement_refused) {
    write_out_buffer(output);
  }
  output.statement_refused = false;
}

void flush_channel(TextChannel& output) {
  if (output.is_open) {
    write_out_buffer(output);
  }
}

void close_file(TextChannel& channel) {
  if (!channel.is_open) {
    return;
  }
  if (!write_out_buffer(channel)) {
    return;  // left open, so the failure path can still keep its whole lines
  }
  const int error = platform::close_handle(channel.handle);
  if (error != 0) {
    record_io_error(error);
  }
  channel.is_open = false;
  channel.handle = platform::kNoHandle;
  channel.length = 0;
}

void write_out_whole_lines(TextChannel& output) {
  if (!output.is_open) {
    return;
  }
  write_out_front(output, through_last_line_end({output.buffer.data(), output.length}));
  if (output.bytes_stored != output.whole_lines_stored) {
    platform::cut_file(output.handle, output.whole_lines_stored);
  }
}
