// The Windows system's own calls.
#include "system_calls.h"

namespace platform {

SystemCalls operating_system_calls() {
  // The order follows the fields of SystemCalls; CloseHandle and SetEndOfFile share one signature,
  // so swapping them would still compile.
  return {
      CreateFileA,      GetStdHandle, GetFileType,  GetFileInformationByHandleEx, ReadFile,   WriteFile,   CloseHandle,
      SetFilePointerEx, SetEndOfFile, GetLastError, GetModuleFileNameA,           CharToOemA, ExitProcess,
  };
}

SystemCalls& system_calls() {
  // Initialised once, at first use.
  static SystemCalls calls = operating_system_calls();
  return calls;
}

}  // namespace platform
