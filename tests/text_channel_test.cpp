/*
 * Tests text channels as number readers and as buffered writers, on real temporary files and on
 * fake devices that refuse chosen calls. For input, bytes are put in a file and attached to a
 * channel; read_integer then takes a token and skip_line drops the rest of its line. For output,
 * pieces are written, the statement is ended, and the test looks at what has reached the device
 * before and after the close. Failures do not throw here: they wait in one pending code, which
 * take_pending_io_code returns and clears, so a code left over from an earlier step would spoil
 * the next check.
 */
#include "text_channel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fake_devices.h"
#include "io_error.h"
#include "text_channel_layout.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

fs::path make_temporary_folder() {
  std::random_device random;
  for (;;) {
    const fs::path folder = fs::temp_directory_path() / ("zembrovik-text-" + std::to_string(random()));
    // create_directory returns false when the folder already exists, which leads to another
    // number; a real error throws and ends the loop. A folder is therefore never shared between
    // two tests, even when they run at the same time.
    if (fs::create_directory(folder)) {
      return folder;
    }
  }
}

platform::Handle open_for_reading(const fs::path& path) {
#ifdef _WIN32
  return reinterpret_cast<platform::Handle>(CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
#else
  return open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

// Moves the file position by 0 to learn it. The answer is what the channel has taken from the
// system, which can be more than its reader has used.
std::int64_t read_position(platform::Handle handle) {
#ifdef _WIN32
  LARGE_INTEGER position{};
  SetFilePointerEx(reinterpret_cast<HANDLE>(handle), LARGE_INTEGER{}, &position, FILE_CURRENT);
  return position.QuadPart;
#else
  return lseek(static_cast<int>(handle), 0, SEEK_CUR);
#endif
}

// An input channel reading `content` from a file.
class InputFile {
 public:
  explicit InputFile(const std::string& content) : folder_(make_temporary_folder()) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened for reading.
    std::ofstream(folder_ / "input", std::ios::binary) << content;
    handle_ = open_for_reading(folder_ / "input");
    attach_input(channel, handle_);
  }
  ~InputFile() {
    // Closed before the folder is removed, because Windows does not delete a file held open
    // without delete sharing.
    platform::close_handle(handle_);
    fs::remove_all(folder_);
  }
  // A copy would close the same handle and remove the same folder a second time.
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::int64_t bytes_read() const { return read_position(handle_); }

  TextChannel channel{ChannelKind::standard_input};

 private:
  fs::path folder_;
  platform::Handle handle_;
};

struct ReadCase {
  std::string input;
  std::int32_t value;
  int code;
  std::int32_t next_line_value;  // what a second read after the line discard gives
};

class ReadLimit : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadLimit, ReadsTheTokenAndDiscardsTheRestOfItsLine) {
  const ReadCase& c = GetParam();
  InputFile input(c.input);
  take_pending_io_code();
  EXPECT_EQ(read_integer(input.channel), c.value);
  skip_line(input.channel);
  // Taken after skip_line, so the code covers the read and the discard together; a failed token
  // must still leave the channel at the next line.
  EXPECT_EQ(take_pending_io_code(), c.code);
  EXPECT_EQ(read_integer(input.channel), c.next_line_value);
  take_pending_io_code();
}

// Shows the longest token: 31 zeros and the 4 make 32 characters, the 2 is left over and falls to
// skip_line, and the value is 4 with no error.
const std::string kThirtyOneZeros(31, '0');

// Leading zeros do not make a number octal, and a hexadecimal number may fill all 32 bits before
// its sign is applied: $FFFFFFFF is -1, so -$FFFFFFFF is 1, and -$80000000 wraps to itself. The
// string with a zero byte needs an explicit length; 8 takes in the literal's own closing zero, so
// the second read also meets a zero byte after the 7.
INSTANTIATE_TEST_SUITE_P(
    AcceptedForms, ReadLimit,
    testing::Values(ReadCase{"42\n7\n", 42, 0, 7}, ReadCase{" \t 42\n7\n", 42, 0, 7},
                    ReadCase{"\n\r\n42\n7\n", 42, 0, 7},
                    ReadCase{std::string("\0\x01\x1f"
                                         "42\n7",
                                         8),
                             42, 0, 7},
                    ReadCase{"+42\n", 42, 0, 0}, ReadCase{"-7\n", -7, 0, 0}, ReadCase{"-0\n", 0, 0, 0},
                    ReadCase{"$2A\n", 42, 0, 0}, ReadCase{"0x2A\n", 42, 0, 0}, ReadCase{"X2a\n", 42, 0, 0},
                    ReadCase{"x2a\n", 42, 0, 0}, ReadCase{"0X2a\n", 42, 0, 0}, ReadCase{"-$2A\n", -42, 0, 0},
                    ReadCase{"+0x10\n", 16, 0, 0}, ReadCase{"42 abc\n7\n", 42, 0, 7}, ReadCase{"4 2\n7\n", 4, 0, 7},
                    ReadCase{kThirtyOneZeros + "42\n7\n", 4, 0, 7}, ReadCase{"000000000042\n", 42, 0, 0},
                    ReadCase{"2147483647\n", 2147483647, 0, 0}, ReadCase{"-2147483648\n", -2147483647 - 1, 0, 0},
                    ReadCase{"$FFFFFFFF\n", -1, 0, 0}, ReadCase{"$000000000FFFFFFFF\n", -1, 0, 0},
                    ReadCase{"$80000000\n", -2147483647 - 1, 0, 0}, ReadCase{"-$80000000\n", -2147483647 - 1, 0, 0},
                    ReadCase{"-$FFFFFFFF\n", 1, 0, 0}, ReadCase{"42", 42, 0, 0}));

// Running out of input gives 0 without an error. The byte 0x1A ends the input for good: neither
// skip_line nor the second read gets past it to the 7. The literals are split because a digit
// straight after \x1a would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(EndOfInput, ReadLimit,
                         testing::Values(ReadCase{"", 0, 0, 0}, ReadCase{"\r\n\n \n", 0, 0, 0},
                                         ReadCase{"\x1a"
                                                  "42\n7\n",
                                                  0, 0, 0},
                                         ReadCase{"42\x1a\n7\n", 42, 0, 0},
                                         ReadCase{"42 \x1a"
                                                  "7\n",
                                                  42, 0, 0}));

INSTANTIATE_TEST_SUITE_P(LineEnds, ReadLimit,
                         testing::Values(ReadCase{"42\r\n7\n", 42, 0, 7}, ReadCase{"42\r", 42, 0, 0},
                                         // A carriage return before anything but a line feed ends no line.
                                         ReadCase{"42 \r5\n7\n", 42, 0, 7}, ReadCase{"42\r\r\n7\n", 42, 0, 7}));

// A failed token gives 0 and code 106, and where a second line follows, it is still read. The
// bounds are tested one step outside: 2147483648, -2147483649 and $100000000, which needs 33 bits.
// A sign must come before the base prefix, so $+4 fails where -$2A is accepted.
INSTANTIATE_TEST_SUITE_P(
    Failures, ReadLimit,
    testing::Values(ReadCase{"42abc\n7\n", 0, 106, 7}, ReadCase{"abc\n7\n", 0, 106, 7}, ReadCase{"+\n", 0, 106, 0},
                    ReadCase{"-\n", 0, 106, 0}, ReadCase{"42,\n", 0, 106, 0}, ReadCase{"4.2\n", 0, 106, 0},
                    ReadCase{"+-4\n", 0, 106, 0}, ReadCase{"--4\n", 0, 106, 0}, ReadCase{"$\n", 0, 106, 0},
                    ReadCase{"0x\n", 0, 106, 0}, ReadCase{"-x\n", 0, 106, 0}, ReadCase{"$+4\n", 0, 106, 0},
                    ReadCase{"00x4\n", 0, 106, 0}, ReadCase{"$G\n", 0, 106, 0}, ReadCase{"2147483648\n", 0, 106, 0},
                    ReadCase{"-2147483649\n", 0, 106, 0}, ReadCase{"$100000000\n", 0, 106, 0},
                    ReadCase{std::string(40, '9') + "\n7\n", 0, 106, 7},
                    // 2^64 + 37: a reader that wraps at 64 bits would take it as 37.
                    ReadCase{"18446744073709551653\n", 0, 106, 0}, ReadCase{"\x80\n", 0, 106, 0},
                    ReadCase{"4\x7f\n", 0, 106, 0}));

TEST(ReadLimitBlocks, ReadsInBlocksOf128BytesAndNoFurther) {
  InputFile input("42\n" + std::string(300, '7'));
  EXPECT_EQ(read_integer(input.channel), 42);
  skip_line(input.channel);
  EXPECT_EQ(take_pending_io_code(), 0);
  // Of the 303 bytes in the file one block was fetched; the 125 bytes after the line end wait in
  // the channel's buffer.
  EXPECT_EQ(input.bytes_read(), 128);
}

TEST(ReadLimitBlocks, FindsATokenAfterManyBlocksOfBlanks) {
  // The token starts at offset 300, in the third block of 128, and its line ends at offset 503, in
  // the fourth, so both the search for the token and the discard have to refill the buffer.
  InputFile input(std::string(300, ' ') + "42 " + std::string(200, 'z') + "\n7\n");
  EXPECT_EQ(read_integer(input.channel), 42);
  skip_line(input.channel);
  EXPECT_EQ(take_pending_io_code(), 0);
  EXPECT_EQ(read_integer(input.channel), 7);
}

TEST(StandardChannels, AClosedStreamRecordsTheLayersOwnCode) {
  const FakeDevices devices;
  take_pending_io_code();
  TextChannel input{ChannelKind::standard_input};
  EXPECT_EQ(read_integer(input), 0);
  // No standard device was set, so the read finds a closed stream. Taking the 104 also clears it,
  // and the 105 below can only come from the output channel.
  EXPECT_EQ(take_pending_io_code(), 104);
  TextChannel output{ChannelKind::standard_output};
  write_text(output, "Granica:");
  EXPECT_EQ(take_pending_io_code(), 105);
}

// Standard output on a console, and on a pipe or file.
TEST(StandardOutput, WritesEachStatementInOneWriteOnAConsoleAndWholeBlocksElsewhere) {
  for (const bool console : {true, false}) {
    SCOPED_TRACE(console ? "console" : "pipe");
    const FakeDevices devices;
    FakeDevice device;
    device.kind = console ? FakeDevice::Kind::console : FakeDevice::Kind::pipe;
    FakeDevices::standard_device = &device;
    TextChannel output{ChannelKind::standard_output};
    write_text(output, "Granica:");
    end_output_statement(output);
    write_text(output, "(4,");
    write_number(output, 13);
    write_text(output, ")");
    // On a console the one write so far is "Granica:", sent when its statement ended; the three
    // pieces after it are still being gathered.
    EXPECT_EQ(device.writes, console ? 1U : 0U) << "nothing written before the statement ends";
    write_line_end(output);
    end_output_statement(output);
    for (int line = 0; line < 20; ++line) {
      write_text(output, "(16,73)\r\n");
      end_output_statement(output);
    }
    flush_channel(output);
    const std::string expected = "Granica:(4,13)\r\n" + [] {
      std::string lines;
      for (int line = 0; line < 20; ++line) {
        lines += "(16,73)\r\n";
      }
      return lines;
    }();
    EXPECT_EQ(device.stored, expected);
    if (console) {
      // Two statements and 20 lines make 22 writes, so the flush at the end found nothing left. On
      // a pipe the same 196 bytes go out as 128 and then 68.
      ASSERT_EQ(device.written.size(), 22U);
      EXPECT_EQ(device.written[0], "Granica:");
      EXPECT_EQ(device.written[1], "(4,13)\r\n");
    } else {
      EXPECT_EQ(device.written.size(), 2U) << "one whole block, then the rest";
      EXPECT_EQ(device.written[0].size(), kChannelBufferSize);
    }
    EXPECT_EQ(take_pending_io_code(), 0);
  }
}

TEST(StandardOutput, ARefusedStatementOnAConsoleIsNotWrittenAgainAtItsEnd) {
  const FakeDevices devices;
  FakeDevice device;
  device.kind = FakeDevice::Kind::console;
  device.failing_write = 1;
  FakeDevices::standard_device = &device;
  TextChannel output{ChannelKind::standard_output};
  take_pending_io_code();
  // The buffer fills at kChannelBufferSize and its write is refused; the last 10 bytes find no
  // room and are dropped.
  write_text(output, std::string(kChannelBufferSize + 10, 'a'));
  end_output_statement(output);
  EXPECT_EQ(device.writes, 1U) << "only the refused block was tried";
  EXPECT_EQ(take_pending_io_code(), 112);
  // The buffer is still full, so this text first sends the refused block again, which now
  // succeeds, and only then is the "b" taken in.
  write_text(output, "b");
  end_output_statement(output);
  EXPECT_EQ(device.stored, std::string(kChannelBufferSize, 'a') + "b") << "the refused bytes, kept, then the next";
}

TEST(ReadLimitFailures, AFailedReadIsPendingAndEndsTheToken) {
  const FakeDevices devices;
  FakeDevice device;
  device.read_error = kSystemAccessDenied;
  TextChannel input{ChannelKind::standard_input};
  attach_input(input, device.handle());
  take_pending_io_code();
  EXPECT_EQ(read_integer(input), 0);
  EXPECT_EQ(take_pending_io_code(), 5);
}

// A named output file bound to a fake disk file.
TextChannel file_on(FakeDevice& device) {
  device.kind = FakeDevice::Kind::disk_file;
  TextChannel channel;
  channel.handle = device.handle();
  // Set by hand because create_file is not used; a channel that is not open takes no text.
  channel.is_open = true;
  return channel;
}

class OutputFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = make_temporary_folder();
    take_pending_io_code();
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string file_path() const { return (folder_ / "results").string(); }
  // Asks the file system, so bytes still in the channel's buffer are not counted.
  std::uintmax_t file_size() const { return std::filesystem::file_size(file_path()); }

  fs::path folder_;
  TextChannel channel;
};

TEST_F(OutputFile, EmptiesAnOldFileAndWritesWholeBlocksUntilClosed) {
  std::ofstream(file_path()) << std::string(200, 'o');
  create_file(channel, file_path().c_str());
  ASSERT_EQ(take_pending_io_code(), 0);
  EXPECT_EQ(file_size(), 0U);
  write_text(channel, std::string(127, 'a'));
  write_line_end(channel);
  end_output_statement(channel);
  // The 127 letters and the line end make 129 bytes: the block ends with the carriage return, and
  // the line feed waits in the buffer. The 13 digits join it, so the close writes 14 bytes.
  EXPECT_EQ(file_size(), 128U) << "one whole block, no write at the end of a statement";
  write_number(channel, 1234567890123LL);
  EXPECT_EQ(file_size(), 128U);
  close_file(channel);
  EXPECT_EQ(take_pending_io_code(), 0);
  std::ifstream file(file_path(), std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, std::string(127, 'a') + "\r\n1234567890123");
}

TEST(RefusedWrites, KeepRefusedBytesBufferedAndReportTheSystemCode) {
  const FakeDevices devices;
  FakeDevice device;
  device.failing_write = 1;
  device.fails_for_good = true;
  TextChannel channel = file_on(device);
  take_pending_io_code();
  write_text(channel, std::string(130, 'a'));
  EXPECT_EQ(take_pending_io_code(), 112);
  // The first 128 bytes stay for another try and the 2 that found no room are lost. The close
  // makes that try, is refused too, and reports 112 again.
  EXPECT_EQ(channel.length, 128U);
  close_file(channel);
  EXPECT_EQ(take_pending_io_code(), 112);
  EXPECT_TRUE(channel.is_open) << "left open for the failure path";
}

// The whole lines among the first `size` bytes of `text`.
std::string whole_lines_within(const std::string& text, std::size_t size) {
  // For "(0,0)\r\n(37,7919)\r\n" and a size of 10 the last line feed is at index 6, so the first 7
  // bytes are returned. A size beyond the text means all of it.
  const std::size_t end = text.substr(0, std::min(size, text.size())).rfind('\n');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// Writes the lines of a run as output statements until one is refused.
void write_lines_until_refused(TextChannel& channel, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    write_text(channel, "(");
    write_text(channel, line);
    write_text(channel, ")");
    write_line_end(channel);
    end_output_statement(channel);
    // Asked after each line, so writing stops at the first refusal with the channel open and the
    // refused block still in its buffer.
    if (take_pending_io_code() != 0) {
      return;
    }
  }
  // Reached only when no line was refused; the last, partly filled block can still be refused
  // here. The code is dropped because the caller judges by what the file holds.
  close_file(channel);
  take_pending_io_code();
}

TEST(RefusedWrites, LeaveTheFileWholeLinesInOrderAfterEveryFailedWrite) {
  std::vector<std::string> lines;
  std::string full;
  for (int index = 0; index < 60; ++index) {
    lines.push_back(std::to_string(index * 37) + "," + std::to_string(index * 7919));
    full += "(" + lines.back() + ")\r\n";
  }
  // Rounded up to count the partly filled last block: the 850 bytes of this run take 7 writes, and
  // each is refused in turn, once and for good.
  const std::size_t writes = (full.size() + kChannelBufferSize - 1) / kChannelBufferSize;
  ASSERT_GE(writes, 4U);
  for (const bool for_good : {false, true}) {
    for (std::size_t failing = 1; failing <= writes; ++failing) {
      SCOPED_TRACE(testing::Message() << "write " << failing << (for_good ? " and later" : " once"));
      const FakeDevices devices;
      FakeDevice device;
      device.failing_write = failing;
      device.fails_for_good = for_good;
      TextChannel channel = file_on(device);
      write_lines_until_refused(channel, lines);
      write_out_whole_lines(channel);
      take_pending_io_code();
      // The file's content ends at cut_to when that is less than what was stored.
      const std::string kept = device.stored.substr(0, std::min(device.stored.size(), device.cut_to));
      // Refused for good, the file keeps the whole lines of the blocks stored
      // before; refused once, the failure path stores the lines of the
      // refused block too, and at the close that is every line.
      const std::size_t stored_blocks = for_good ? failing - 1 : failing == writes ? writes : failing;
      // With write 3 refused, the lines within 256 bytes are expected when it fails for good, and
      // those within 384 when it fails once.
      EXPECT_EQ(kept, whole_lines_within(full, stored_blocks * kChannelBufferSize));
    }
  }
}

TEST(CreatedFile, IsOpenedThroughTheTableAndWrittenOnlyInBlocksAndAtTheClose) {
  const FakeDevices devices;
  take_pending_io_code();
  TextChannel refused;
  create_file(refused, "Zembrovik.out");
  EXPECT_EQ(take_pending_io_code(), 5);
  // The channel is not open, so the text is dropped and the close has nothing to write or report.
  write_text(refused, "(4,13)\r\n");
  close_file(refused);
  EXPECT_EQ(take_pending_io_code(), 0) << "a file that never opened takes nothing and reports nothing more";

  FakeDevice device;
  device.kind = FakeDevice::Kind::console;  // a named file is never written a statement at a time
  FakeDevices::created_device = &device;
  TextChannel channel;
  create_file(channel, "Zembrovik.out");
  write_text(channel, "(4,13)\r\n");
  end_output_statement(channel);
  EXPECT_EQ(device.writes, 0U);
  close_file(channel);
  EXPECT_EQ(device.stored, "(4,13)\r\n");
  EXPECT_EQ(take_pending_io_code(), 0);
}

TEST_F(OutputFile, ADirectoryCannotBeCreated) {
  create_file(channel, folder_.string().c_str());
  // Opening an existing directory for writing is refused on both systems, and both must give code
  // 5.
  EXPECT_EQ(take_pending_io_code(), 5);
  EXPECT_FALSE(channel.is_open);
}

}  // namespace
