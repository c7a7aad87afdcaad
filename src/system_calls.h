// The operating system's calls, as the platform layers make them: every call
// of platform_*.cpp and process_*.cpp goes through system_calls(), one table
// of function pointers.
//
// Contract: system_calls() starts as operating_system_calls(), the system's
// own functions, and nothing in the program changes it. A test replaces an
// entry to make one call fail in a chosen way (an error, an interruption, a
// short transfer) and puts it back afterwards. Implemented once per platform:
// system_calls_posix.cpp and system_calls_win32.cpp.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#endif

#include <cstddef>

namespace platform {

#ifdef _WIN32

struct SystemCalls {
  HANDLE(WINAPI* create_file)
  (LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
   HANDLE template_file);
  HANDLE(WINAPI* get_std_handle)(DWORD which);
  DWORD(WINAPI* get_file_type)(HANDLE handle);
  BOOL(WINAPI* get_file_information)
  (HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size);
  BOOL(WINAPI* read_file)(HANDLE handle, LPVOID buffer, DWORD capacity, LPDWORD count, LPOVERLAPPED overlapped);
  BOOL(WINAPI* write_file)(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD stored, LPOVERLAPPED overlapped);
  BOOL(WINAPI* close_handle)(HANDLE handle);
  BOOL(WINAPI* set_file_pointer)(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
  BOOL(WINAPI* set_end_of_file)(HANDLE handle);
  DWORD(WINAPI* get_last_error)();
  DWORD(WINAPI* get_module_file_name)(HMODULE module, LPSTR name, DWORD capacity);
  BOOL(WINAPI* char_to_oem)(LPCSTR text, LPSTR converted);
  void(WINAPI* exit_process)(UINT status);
};

#else

using SignalHandler = void (*)(int);

// open() and fcntl() take their optional argument in the form each caller
// passes it.
struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*fstat)(int fd, struct stat* status);
  int (*stat)(const char* path, struct stat* status);
  int (*fcntl)(int fd, int command, int argument);
  int (*set_lock)(int fd, struct flock* lock);  // fcntl(fd, F_SETLK, lock)
  int (*ftruncate)(int fd, off_t size);
  ssize_t (*read)(int fd, void* buffer, std::size_t capacity);
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*poll)(pollfd* fds, nfds_t count, int timeout);
  int (*close)(int fd);
  ssize_t (*readlink)(const char* path, char* buffer, std::size_t capacity);
  unsigned long (*getauxval)(unsigned long type);
  SignalHandler (*signal)(int number, SignalHandler handler);
  void (*exit)(int status);  // _exit()
};

// Runs a system call again for as long as a signal interrupts it.
template <typename SystemCall>
auto retry_interrupted(SystemCall call) {
  auto result = call();
  while (result == -1 && errno == EINTR) {
    result = call();
  }
  return result;
}

#endif

SystemCalls operating_system_calls();

SystemCalls& system_calls();

}  // namespace platform
