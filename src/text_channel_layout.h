// The inside of a text channel, for text_channel.cpp and for tests that
// look inside; the program itself goes through text_channel.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform.h"

inline constexpr std::size_t kChannelBufferSize = 128;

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
