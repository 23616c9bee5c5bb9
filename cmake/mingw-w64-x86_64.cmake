# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers (package
# g++-mingw-w64-x86-64-posix): the POSIX threads variant, whose C++ runtime has
# std::thread and std::mutex. The programs link the runtime in (static), so the .exe
# runs alone; the tests run under Wine (cmake/wine-run.in).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVELINE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVELINE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVELINE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVELINE_MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross root only; programs run here are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVELINE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread linked into every program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
