#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(PlatformErrorCodes, MapErrnoToTheWindowsCodes) {
  struct Mapping {
    int errno_value;
    int code;
  };
  for (const auto& [errno_value, code] :
       {Mapping{0, 0}, Mapping{EACCES, 5}, Mapping{EPERM, 5}, Mapping{EISDIR, 5}, Mapping{EROFS, 5}, Mapping{ENOENT, 2},
        Mapping{ENOTDIR, 3}, Mapping{ENAMETOOLONG, 3}, Mapping{EMFILE, 4}, Mapping{ENFILE, 4}, Mapping{EBADF, 6},
        Mapping{ENOSPC, 112}, Mapping{EDQUOT, 112}, Mapping{EPIPE, 232}, Mapping{EIO, 1117}, Mapping{EFBIG, 31},
        Mapping{EINVAL, 31}}) {
    EXPECT_EQ(platform::error_code_for_errno(errno_value), code) << errno_value;
  }
}

}  // namespace
