#include "platform.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// A read of a message longer than the buffer fails with ERROR_MORE_DATA
// having delivered the buffer's worth; those bytes count and the rest of
// the message comes with the next read.
TEST(PlatformRead, KeepsTheBytesOfAMessageLongerThanTheBuffer) {
  const std::string name = "\\\\.\\pipe\\zembrovik-test-" + std::to_string(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 0,
                                   4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  HANDLE client = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  const std::string message(200, 'm');
  DWORD written = 0;
  ASSERT_NE(WriteFile(client, message.data(), static_cast<DWORD>(message.size()), &written, nullptr), 0);

  char buffer[128];
  const auto handle = reinterpret_cast<platform::Handle>(server);
  const platform::TransferResult first = platform::read_some(handle, buffer, sizeof buffer);
  EXPECT_EQ(first.count, 128U);
  EXPECT_EQ(first.error, 0);
  const platform::TransferResult rest = platform::read_some(handle, buffer, sizeof buffer);
  EXPECT_EQ(rest.count, 72U);
  EXPECT_EQ(rest.error, 0);
  CloseHandle(client);
  CloseHandle(server);
}

#else

// A descriptor open for the other direction is refused as Windows refuses
// such a handle; one that is not open at all is an invalid handle.
TEST(PlatformTransfer, AStreamOpenForTheOtherDirectionIsAccessDenied) {
  char name[] = "/tmp/zembrovik-platform-XXXXXX";
  const int created = mkstemp(name);
  ASSERT_NE(created, -1);
  close(created);
  const int write_only = open(name, O_WRONLY | O_CLOEXEC);
  const int read_only = open(name, O_RDONLY | O_CLOEXEC);
  unlink(name);
  char byte = 'x';
  EXPECT_EQ(platform::read_some(write_only, &byte, 1).error, platform::kErrorAccessDenied);
  EXPECT_EQ(platform::write_some(read_only, &byte, 1).error, platform::kErrorAccessDenied);
  close(write_only);
  close(read_only);
  EXPECT_EQ(platform::read_some(read_only, &byte, 1).error, platform::kErrorInvalidHandle);
}

#endif

}  // namespace
