// Operating-system file and stream services for the text layer.
//
// Contract: every failing call returns a Windows system error code (0 means
// success), so the same fault produces the same code, and the same report, on
// every platform. Standard handles are looked up on demand; a stream that is
// closed yields kNoHandle. Reads and writes transfer at most what one system
// call transfers; continuing a short write is the caller's job. Interrupted
// system calls are retried here and never reported (an interrupted close has
// still closed), and a handle that was handed over non-blocking is waited
// for instead of failing (its flags are shared with the parent and never
// changed). Every system call goes through system_calls() (system_calls.h).
// Implemented once per platform: platform_posix.cpp and platform_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// Windows system error codes the program can report.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorTooManyOpenFiles = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorInvalidHandle = 6;
inline constexpr int kErrorGeneralFailure = 31;
inline constexpr int kErrorSharingViolation = 32;
inline constexpr int kErrorDiskFull = 112;
inline constexpr int kErrorNoData = 232;
inline constexpr int kErrorIoDevice = 1117;

enum class StandardStream { input, output, error };

struct OpenResult {
  Handle handle;
  int error;
};

struct TransferResult {
  std::size_t count;
  int error;
};

// The handle of a standard stream, or kNoHandle when the stream is closed.
Handle standard_handle(StandardStream stream);

// True when the handle is a character device (a console or terminal).
bool is_character_device(Handle handle);

// Creates the named file for writing, emptied, shared for reading only:
// another process that holds it, or a standard stream (input, output or
// error) being that very file, makes this fail with kErrorSharingViolation
// and leaves the file as it was.
OpenResult create_output_file(const char* name);

// One read of at most `capacity` bytes. A count of 0 without error is the end
// of input (an exhausted file, or a pipe whose writer has gone).
TransferResult read_some(Handle handle, char* buffer, std::size_t capacity);

// One write of at most `count` bytes; the result says how many were stored.
TransferResult write_some(Handle handle, const char* bytes, std::size_t count);

int close_handle(Handle handle);

// Cuts a file written from its start back to `size` bytes. A handle that is
// not a regular file is left alone.
int cut_file(Handle handle, std::uint64_t size);

#ifndef _WIN32
// The Windows system error code that stands for a POSIX errno value.
int error_code_for_errno(int errno_value);
#endif

}  // namespace platform
