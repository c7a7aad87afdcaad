// Continuing short writes.
#include "write_all.h"

platform::TransferResult write_all(WriteSome write, platform::Handle handle, const char* bytes, std::size_t count) {
  std::size_t stored = 0;
  while (stored < count) {
    const platform::TransferResult result = write(handle, bytes + stored, count - stored);
    // A count of 0 would leave stored unchanged and loop forever.
    if (result.error != 0 || result.count == 0) {
      return {stored, result.error != 0 ? result.error : platform::kErrorGeneralFailure};
    }
    // With 100 of 128 bytes stored, the next call offers the last 28.
    stored += result.count;
  }
  return {stored, 0};
}
