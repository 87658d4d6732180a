# Cross-builds the native 64-bit Windows program with mingw-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the posix thread model, which std::thread and
# std::mutex need). CTest runs the test programs under Wine, each build in a
# Wine prefix of its own, <build>/wineprefix (scripts/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZANDOWA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZANDOWA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZANDOWA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZANDOWA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZANDOWA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in: the programs need no DLL beside
# them other than the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ${CMAKE_BINARY_DIR}/wineprefix)
