/*
 * Runs write_all against an in-memory device that takes at most three bytes a write, and compares
 * the returned count and code, and the bytes stored, for complete, failing and stalled writing.
 */
#include "write_all.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A device that stores at most three bytes a write, and fails the write
// after `fail_after` bytes, with the code 112 or, with `stall`, by storing
// nothing.
struct SlowDevice {
  std::size_t fail_after;
  bool stall = false;
  std::string stored;

  static platform::TransferResult write(platform::Handle handle, const char* bytes, std::size_t count) {
    // The handle carries the device's address, so `write` can be a plain static function.
    SlowDevice& device = *reinterpret_cast<SlowDevice*>(handle);
    if (device.stored.size() >= device.fail_after) {
      return {0, device.stall ? 0 : 112};
    }
    // With `fail_after` 7 the writes take 3, 3 and 1 bytes, and the fourth fails.
    const std::size_t taken = std::min<std::size_t>({count, 3, device.fail_after - device.stored.size()});
    device.stored.append(bytes, taken);
    return {taken, 0};
  }
};

TEST(WriteAll, ContinuesShortWritesUntilAllIsStoredOrAWriteFails) {
  struct Case {
    std::size_t fail_after;
    bool stall;
    std::size_t stored;
    int error;
  };
  const std::string text = "(4,13)\r\n(4,61)\r\n";
  // The text has 16 bytes. A write that stores nothing and gives no error ends in code 31.
  for (const auto& [fail_after, stall, stored, error] :
       {Case{100, false, 16, 0}, Case{7, false, 7, 112}, Case{0, false, 0, 112}, Case{5, true, 5, 31}}) {
    SlowDevice device{fail_after, stall, {}};
    const platform::TransferResult result =
        write_all(SlowDevice::write, reinterpret_cast<platform::Handle>(&device), text.data(), text.size());
    EXPECT_EQ(result.count, stored) << fail_after;
    EXPECT_EQ(result.error, error) << fail_after;
    EXPECT_EQ(device.stored, text.substr(0, stored));
  }
}

}  // namespace
