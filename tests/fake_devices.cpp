// The devices' registry and their reads and writes, on every platform.
#include "fake_devices.h"

#include "system_calls.h"

namespace {

// Built on the first call, so the list exists before the first device registers itself.
std::vector<FakeDevice*>& registry() {
  static std::vector<FakeDevice*> devices;
  return devices;
}

}  // namespace

FakeDevice::FakeDevice() {
  // Counts up and is not lowered when a device goes, so a stale handle can't reach a later device.
  static int made = 0;
  serial = made++;
  registry().push_back(this);
}

FakeDevice::~FakeDevice() { std::erase(registry(), this); }

FakeDevice* FakeDevice::of(platform::Handle handle) {
  for (FakeDevice* device : registry()) {
    if (device->handle() == handle) {
      return device;
    }
  }
  return nullptr;
}

bool FakeDevice::serve_read(char* buffer, std::size_t capacity, std::size_t& count) {
  // A failing read leaves both `input` and `count` as they were.
  if (read_error != 0) {
    return false;
  }
  // Takes at most `capacity` bytes: from "abcdef" with room for 4 it serves "abcd" and leaves
  // "ef". Once the input is used up the read succeeds with a count of 0.
  count = input.copy(buffer, capacity);
  input.erase(0, count);
  return true;
}

bool FakeDevice::take_write(const char* bytes, std::size_t count) {
  // Counted before the test below, so a `failing_write` of 2 lets write 1 through and fails write
  // 2; write 3 is stored again unless `fails_for_good` is set.
  ++writes;
  if (failing_write != 0 && (writes == failing_write || (fails_for_good && writes > failing_write))) {
    return false;
  }
  stored.append(bytes, count);
  written.emplace_back(bytes, count);
  return true;
}

FakeDevices::~FakeDevices() {
  // The table and the two device pointers outlive this object, so they are put back by hand for
  // the next test.
  platform::system_calls() = platform::operating_system_calls();
  standard_device = created_device = nullptr;
}
