// Feeds arbitrary bytes through the real input channel (128-byte block
// reads from a file) to the limit reader and the line discard, and checks
// them against a plain model of the accepted input:
// - an accepted token is one of the accepted forms, and a decimal one has
//   the value std::from_chars gives;
// - a token of an accepted form within range is accepted, with its value;
// - the discard consumes exactly up to the end of the token's line, and no
//   block beyond the one that holds that end is read.
#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "io_error.h"
#include "text_channel.h"
#include "text_channel_layout.h"

namespace {

constexpr unsigned char kEndOfInput = 26;

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool all_of(std::string_view text, bool (*predicate)(char)) {
  for (const char c : text) {
    if (!predicate(c)) {
      return false;
    }
  }
  return !text.empty();
}

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// The digits of a hexadecimal token, or an empty view when it has no prefix.
std::string_view hexadecimal_digits(std::string_view unsigned_token) {
  if (!unsigned_token.empty() && (unsigned_token[0] == '$' || unsigned_token[0] == 'x' || unsigned_token[0] == 'X')) {
    return unsigned_token.substr(1);
  }
  if (unsigned_token.size() >= 2 && unsigned_token[0] == '0' &&
      (unsigned_token[1] == 'x' || unsigned_token[1] == 'X')) {
    return unsigned_token.substr(2);
  }
  return {};
}

struct Model {
  std::string_view token;
  std::size_t line_end = 0;  // bytes the read and the discard consume
  bool ended_by_code_26 = false;
};

Model model_of(std::string_view input) {
  Model model;
  std::size_t index = 0;
  const auto at_end = [&] {
    if (index < input.size() && static_cast<unsigned char>(input[index]) == kEndOfInput) {
      model.ended_by_code_26 = true;
    }
    return index >= input.size() || model.ended_by_code_26;
  };
  while (!at_end() && static_cast<unsigned char>(input[index]) <= 32) {
    ++index;
  }
  const std::size_t token_start = index;
  while (!at_end() && static_cast<unsigned char>(input[index]) > 32 && index - token_start < 32) {
    ++index;
  }
  model.token = input.substr(token_start, index - token_start);
  while (!at_end()) {
    const char c = input[index++];
    if (c == '\n') {
      break;
    }
    if (c == '\r') {
      if (at_end()) {
        break;
      }
      if (input[index] == '\n') {
        ++index;
        break;
      }
    }
  }
  model.line_end = index;
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const int fd = memfd_create("limit", MFD_CLOEXEC);
  require(fd != -1);
  require(write(fd, data, size) == static_cast<ssize_t>(size));
  lseek(fd, 0, SEEK_SET);

  TextChannel channel{ChannelKind::standard_input};
  attach_input(channel, fd);
  take_pending_io_code();
  const std::int32_t value = read_integer(channel);
  skip_line(channel);
  const int code = take_pending_io_code();
  const off_t bytes_read = lseek(fd, 0, SEEK_CUR);
  close(fd);

  const Model model = model_of(input);
  require(code == 0 || code == kIoInvalidNumber);

  std::string_view unsigned_token = model.token;
  const bool negative = !unsigned_token.empty() && unsigned_token[0] == '-';
  if (!unsigned_token.empty() && (unsigned_token[0] == '+' || negative)) {
    unsigned_token.remove_prefix(1);
  }
  const std::string_view hex = hexadecimal_digits(unsigned_token);
  const bool decimal_form = all_of(unsigned_token, is_decimal_digit);
  const bool hexadecimal_form = all_of(hex, is_hex_digit);
  if (model.token.empty()) {
    require(code == 0 && value == 0);
  } else if (code == 0) {
    require(decimal_form || hexadecimal_form);
  } else {
    require(value == 0);
  }
  if (decimal_form) {
    std::int64_t expected = 0;
    const std::string_view digits = negative ? model.token : unsigned_token;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), expected);
    const bool in_range =
        error == std::errc{} && end == digits.data() + digits.size() && expected >= INT32_MIN && expected <= INT32_MAX;
    require(in_range ? code == 0 && value == expected : code == kIoInvalidNumber);
  }

  if (hexadecimal_form) {
    std::uint64_t bits = 0;
    int significant_digits = 0;
    for (const char c : hex) {
      const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      significant_digits += bits != 0 || digit != 0 ? 1 : 0;
      bits = (bits * 16 + static_cast<std::uint64_t>(digit)) & 0xFFFFFFFFU;
    }
    const auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(negative ? 0U - bits : bits));
    require(significant_digits <= 8 ? code == 0 && value == expected : code == kIoInvalidNumber);
  }

  if (model.ended_by_code_26) {
    require(channel.input_ended);
  } else {
    const auto consumed = static_cast<std::size_t>(bytes_read) - (channel.length - channel.position);
    require(consumed == model.line_end);
  }
  // No block is read beyond the one that holds the line's last byte (or the
  // byte 26 that ends the input): on a console that would wait for another
  // typed line.
  const std::size_t bytes_seen = model.line_end + (model.ended_by_code_26 ? 1 : 0);
  const std::size_t whole_blocks = (bytes_seen + kChannelBufferSize - 1) / kChannelBufferSize * kChannelBufferSize;
  require(static_cast<std::size_t>(bytes_read) <= whole_blocks);
  return 0;
}
