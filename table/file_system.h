#pragma once

// The file port's platform side: POSIX calls with byte names and errno, or Win32 calls
// with UTF-16 names and the Windows error codes.
#ifdef _WIN32
#include "table/file_system_windows.h"
#else
#include "table/file_system_posix.h"
#endif
