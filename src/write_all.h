// Writing all of a run of bytes through a write that may store fewer.
//
// Contract: write_all() calls `write` again after every short write until
// every byte is stored or a write fails; a write that stores nothing without
// an error counts as failing with kErrorGeneralFailure. The result says how
// many bytes were stored, and the error of the failing write (0 when all
// were stored).
#pragma once

#include <cstddef>

#include "platform.h"

using WriteSome = platform::TransferResult (*)(platform::Handle handle, const char* bytes, std::size_t count);

platform::TransferResult write_all(WriteSome write, platform::Handle handle, const char* bytes, std::size_t count);
