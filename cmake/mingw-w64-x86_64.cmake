# Cross build for 64-bit Windows with MinGW-w64. Programs are linked
# statically, so each .exe runs alone; tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NETOMIRU_MINGW_PREFIX x86_64-w64-mingw32)
# The POSIX thread model where the system has both (Debian): GoogleTest
# needs std::mutex, which the win32 model's libstdc++ lacks.
find_program(CMAKE_C_COMPILER NAMES ${NETOMIRU_MINGW_PREFIX}-gcc-posix ${NETOMIRU_MINGW_PREFIX}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${NETOMIRU_MINGW_PREFIX}-g++-posix ${NETOMIRU_MINGW_PREFIX}-g++)
# Without them CMake would go on with the host's compiler and fail later on
# options it does not know.
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "MinGW-w64 not found (${NETOMIRU_MINGW_PREFIX}-g++): the Windows build needs it. "
                      "On Debian or Ubuntu: sudo apt-get install g++-mingw-w64-x86-64 "
                      "(or scripts/install-missing tests)")
endif()
set(CMAKE_RC_COMPILER ${NETOMIRU_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NETOMIRU_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++ or libgcc DLL to ship or to find under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run through Wine in a prefix of the build's own, made by the build
# (target wine_prefix), so every build tree starts clean and no test pays
# for creating it. Wine writes nothing into the user's home: HOME (its font
# cache) is a directory of the build, and the menu builder, which would add
# menu entries and file types there, is off.
find_program(NETOMIRU_WINE NAMES wine)
if(NETOMIRU_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(NETOMIRU_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/wine-home)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
      HOME=${CMAKE_BINARY_DIR}/wine-home WINEPREFIX=${NETOMIRU_WINEPREFIX} ${NETOMIRU_WINE})
endif()
