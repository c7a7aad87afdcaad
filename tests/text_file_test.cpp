/*
 * Checks number input and text output on channels backed by real files, and how a recorded failure
 * becomes an exception. InputFile sets up a file and attaches a channel to it, and OutputFile
 * gives each test a folder of its own and an unopened channel. A failing call only leaves a
 * pending code, shared by all channels; take_pending_io_code returns and clears it, while check_io
 * raises it as an EInOutError carrying the given location. The failures come from the system
 * itself, and the two cases that need a POSIX descriptor or device are skipped on Windows.
 */
#include "text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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
    // False means that the name is taken, and another number is tried; other failures throw, so
    // the loop does not spin on an unusable temporary folder.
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

// A move by 0 from the current position changes nothing and returns the system's own offset, which
// runs ahead of the reader by what is buffered.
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
    // The unnamed stream is closed at the end of the statement, so the whole content is in the
    // file before the next line opens it. Binary mode keeps Windows from turning \n into \r\n.
    std::ofstream(folder_ / "input", std::ios::binary) << content;
    handle_ = open_for_reading(folder_ / "input");
    attach_input(channel, handle_);
  }
  ~InputFile() {
    // The handle goes first, since Windows refuses to delete a file held open without delete
    // sharing.
    platform::close_handle(handle_);
    fs::remove_all(folder_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::int64_t bytes_read() const { return read_position(handle_); }

  TextChannel channel{ChannelKind::standard_input};

 private:
  fs::path folder_;
  platform::Handle handle_;
};

// `value` belongs to the first read and `code` to that read and the line discard together; 0
// stands for no failure.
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
  // Clears what an earlier test may have left, so that the code checked below belongs to this
  // input.
  take_pending_io_code();
  EXPECT_EQ(read_integer(input.channel), c.value);
  skip_line(input.channel);
  EXPECT_EQ(take_pending_io_code(), c.code);
  EXPECT_EQ(read_integer(input.channel), c.next_line_value);
  take_pending_io_code();
}

// A token holds at most 32 characters. With these zeros in front of 42, the 4 is the last one
// taken and the result is 4, not 42.
const std::string kThirtyOneZeros(31, '0');

// The smallest value is spelt -2147483647 - 1 because 2147483648 does not fit an int. Decimal
// numbers stop at the signed range, but hexadecimal ones may use all 32 bits, with leading zeros
// not counted, so $000000000FFFFFFFF is -1.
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

// Blank lines are passed over in search of a token, and reaching the end gives 0 with no code.
// After a 0x1A nothing more is read, even when further bytes follow it in the file.
INSTANTIATE_TEST_SUITE_P(EndOfInput, ReadLimit,
                         testing::Values(ReadCase{"", 0, 0, 0}, ReadCase{"\r\n\n \n", 0, 0, 0},
                                         ReadCase{"\x1a"
                                                  "42\n7\n",
                                                  0, 0, 0},
                                         ReadCase{"42\x1a\n7\n", 42, 0, 0},
                                         ReadCase{"42 \x1a"
                                                  "7\n",
                                                  42, 0, 0}));

// A last line may end with a lone carriage return, but before other characters it is skipped with
// the line: in "42 \r5\n7\n" the 5 is discarded and the next value is 7.
INSTANTIATE_TEST_SUITE_P(LineEnds, ReadLimit,
                         testing::Values(ReadCase{"42\r\n7\n", 42, 0, 7}, ReadCase{"42\r", 42, 0, 0},
                                         // A carriage return before anything but a line feed ends no line.
                                         ReadCase{"42 \r5\n7\n", 42, 0, 7}, ReadCase{"42\r\r\n7\n", 42, 0, 7}));

// Only a blank, a line end or the end of input may follow the digits: "4 2" gives 4, but "4.2" and
// "42," fail as a whole and give 0. The bytes 0x7F and 0x80 do not count as blanks.
INSTANTIATE_TEST_SUITE_P(
    Failures, ReadLimit,
    testing::Values(ReadCase{"42abc\n7\n", 0, 106, 7}, ReadCase{"abc\n7\n", 0, 106, 7}, ReadCase{"+\n", 0, 106, 0},
                    ReadCase{"-\n", 0, 106, 0}, ReadCase{"42,\n", 0, 106, 0}, ReadCase{"4.2\n", 0, 106, 0},
                    ReadCase{"+-4\n", 0, 106, 0}, ReadCase{"--4\n", 0, 106, 0}, ReadCase{"$\n", 0, 106, 0},
                    ReadCase{"0x\n", 0, 106, 0}, ReadCase{"-x\n", 0, 106, 0}, ReadCase{"$+4\n", 0, 106, 0},
                    ReadCase{"00x4\n", 0, 106, 0}, ReadCase{"$G\n", 0, 106, 0}, ReadCase{"2147483648\n", 0, 106, 0},
                    ReadCase{"-2147483649\n", 0, 106, 0}, ReadCase{"$100000000\n", 0, 106, 0},
                    ReadCase{std::string(40, '9') + "\n7\n", 0, 106, 7}, ReadCase{"\x80\n", 0, 106, 0},
                    ReadCase{"4\x7f\n", 0, 106, 0}));

TEST(ReadLimitBlocks, ReadsInBlocksOf128BytesAndNoFurther) {
  InputFile input("42\n" + std::string(300, '7'));
  EXPECT_EQ(read_integer(input.channel), 42);
  skip_line(input.channel);
  EXPECT_EQ(take_pending_io_code(), 0);
  // 128 of the file's 303 bytes: finding the line end at the third byte must not cause another
  // read.
  EXPECT_EQ(input.bytes_read(), 128);
}

TEST(ReadLimitBlocks, FindsATokenAfterManyBlocksOfBlanks) {
  // 300 blanks fill two blocks and part of a third, and the discarded letters run on into the
  // fourth, so both steps cross block ends.
  InputFile input(std::string(300, ' ') + "42 " + std::string(200, 'z') + "\n7\n");
  EXPECT_EQ(read_integer(input.channel), 42);
  skip_line(input.channel);
  EXPECT_EQ(take_pending_io_code(), 0);
  EXPECT_EQ(read_integer(input.channel), 7);
}

#ifndef _WIN32
TEST(ReadLimitFailures, AFailedReadIsPendingAndEndsTheToken) {
  TextChannel input{ChannelKind::standard_input};
  // A directory can be opened for reading, but read() on it fails, which gives a real failure
  // without a fake. The test opened the descriptor and closes it itself.
  const int directory = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  attach_input(input, directory);
  EXPECT_EQ(read_integer(input), 0);
  EXPECT_EQ(take_pending_io_code(), 5);
  close(directory);
}
#else
TEST(ReadLimitFailures, AFailedReadIsPendingAndEndsTheToken) {
  // The test keeps its name on Windows and is listed there as skipped.
  GTEST_SKIP() << "needs a directory opened for reading, which only the POSIX layer can be handed";
}
#endif

class OutputFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = make_temporary_folder();
    take_pending_io_code();
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string file_path() const { return (folder_ / "results").string(); }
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
  // 127 letters and two bytes of line end are 129, so one byte stays buffered although the
  // statement has ended.
  EXPECT_EQ(file_size(), 128U) << "one whole block, no write at the end of a statement";
  write_number(channel, 1234567890123LL);
  EXPECT_EQ(file_size(), 128U);
  close_file(channel);
  EXPECT_EQ(take_pending_io_code(), 0);
  std::ifstream file(file_path(), std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, std::string(127, 'a') + "\r\n1234567890123");
}

#ifndef _WIN32
TEST_F(OutputFile, KeepsRefusedBytesBufferedAndReportsTheSystemCode) {
  // /dev/full opens normally and refuses every write as if the disk were full. Linux calls that
  // error 28, but the pending code is 112, the number Windows uses.
  create_file(channel, "/dev/full");
  ASSERT_EQ(take_pending_io_code(), 0);
  write_text(channel, std::string(130, 'a'));
  EXPECT_EQ(take_pending_io_code(), 112);
  // Of the 130 letters the buffer keeps its 128, and the close tries them once more, hence the
  // second 112.
  EXPECT_EQ(channel.length, 128U);
  close_file(channel);
  EXPECT_EQ(take_pending_io_code(), 112);
}
#else
TEST_F(OutputFile, KeepsRefusedBytesBufferedAndReportsTheSystemCode) {
  GTEST_SKIP() << "needs /dev/full; the end-to-end suite shows a full device for every build";
}
#endif

TEST_F(OutputFile, ADirectoryCannotBeCreated) {
  create_file(channel, folder_.string().c_str());
  EXPECT_EQ(take_pending_io_code(), 5);
  EXPECT_FALSE(channel.is_open);
}

TEST(IoError, HasTheMessageOfItsCode) {
  struct MessageCase {
    int code;
    const char* message;
  };
  // Codes with no text of their own, such as 32 and 1117, fall back to "I/O error" and the number.
  for (const auto& [code, message] :
       {MessageCase{2, "File not found"}, MessageCase{3, "Invalid filename"}, MessageCase{4, "Too many open files"},
        MessageCase{5, "File access denied"}, MessageCase{100, "Read beyond end of file"},
        MessageCase{101, "Disk full"}, MessageCase{106, "Invalid numeric input"}, MessageCase{32, "I/O error 32"},
        MessageCase{1117, "I/O error 1117"}}) {
    EXPECT_EQ(EInOutError(code, 0).message(), message);
  }
}

TEST(IoCheck, RaisesTheLastPendingCodeOnceAtItsLocation) {
  take_pending_io_code();
  InputFile input("x\n");
  // The "x" is a base prefix without digits, so 106 is pending when the next call fails.
  read_integer(input.channel);
  const fs::path folder = make_temporary_folder();
  TextChannel directory;
  create_file(directory, folder.string().c_str());
  // The refused create left the folder empty, so a plain remove is enough; it comes before
  // check_io, which leaves this path by throwing.
  fs::remove(folder);
  try {
    check_io(0x00401030);
    FAIL() << "no error raised";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.code(), 5) << "the later failure overwrites the earlier 106";
    EXPECT_EQ(error.location(), 0x00401030U);
  }
  // Raising the code also cleared it, so a second check finds nothing.
  EXPECT_NO_THROW(check_io(0));
}

}  // namespace
