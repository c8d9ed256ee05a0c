# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix threads), run under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_blockcalc_triple x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_blockcalc_triple}-gcc-posix ${_blockcalc_triple}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_blockcalc_triple}-g++-posix ${_blockcalc_triple}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_blockcalc_triple}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${_blockcalc_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static, libgcc, libstdc++ and winpthread included, so an .exe runs under Wine
# (or on a bare Windows) without any MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and gtest_discover_tests run the test programs through Wine. Debian keeps the
# 64-bit loader out of PATH.
find_program(BLOCKCALC_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(BLOCKCALC_WINE NAMES wine64 wine)
find_program(BLOCKCALC_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(BLOCKCALC_WINESERVER NAMES wineserver)
if(BLOCKCALC_WINE AND BLOCKCALC_WINESERVER)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      /bin/sh "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" "${BLOCKCALC_WINE}" "${BLOCKCALC_WINESERVER}")
endif()
