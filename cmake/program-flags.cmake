# Flags of the program as people run it: the hardening that Debian's
# dpkg-buildflags gives with hardening=+all, where the compiler and the
# target have each flag, and what makes two builds of one source give the
# same bytes. They go in front of CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS
# (the environment's CXXFLAGS and LDFLAGS), so a packager's own flags come
# after them and win.
#
# Off by default in debug builds (_FORTIFY_SOURCE needs the optimiser) and
# never with the sanitizers or libFuzzer, which bring checks of their own
# that stack protectors and fortified functions would hide faults from.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR NETOMIRU_SANITIZE OR NETOMIRU_FUZZ OR MSVC)
  set(hardening_default OFF)
else()
  set(hardening_default ON)
endif()
option(NETOMIRU_HARDENING "Stack protector, fortified functions, stack clash and control-flow protection, PIE, full RELRO" ${hardening_default})

# The time stamp and the checksum in a PE header would differ in every link.
if(WIN32 AND NOT MSVC)
  string(PREPEND CMAKE_EXE_LINKER_FLAGS "-Wl,--no-insert-timestamp ")
endif()

if(NOT NETOMIRU_HARDENING OR NETOMIRU_SANITIZE OR NETOMIRU_FUZZ)
  return()
endif()

# No directory of the build in the program (file names of __FILE__, assert).
set(hardening_compile -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
set(compile_flags -fstack-protector-strong)
# Not on Windows: it probes each page of a large frame itself (___chkstk_ms)
# and checks no control-flow marks; MinGW-w64's GCC 12 also fails on stack
# clash protection where it writes the unwind tables (SEH).
if(NOT WIN32)
  list(APPEND compile_flags -fstack-clash-protection -fcf-protection)
endif()
foreach(flag IN LISTS compile_flags)
  string(MAKE_C_IDENTIFIER "NETOMIRU_COMPILER_HAS${flag}" result)
  check_cxx_compiler_flag(${flag} ${result})
  if(${result})
    list(APPEND hardening_compile ${flag})
  endif()
endforeach()

# The highest level of _FORTIFY_SOURCE that the C library carries out (it
# quietly takes a lower one than asked for), unless the packager chose one.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  foreach(level 3 2)
    set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${level}")
    check_cxx_source_compiles("
      #include <cstring>
      #if defined __USE_FORTIFY_LEVEL
      #define LEVEL __USE_FORTIFY_LEVEL
      #elif defined __MINGW_FORTIFY_LEVEL
      #define LEVEL __MINGW_FORTIFY_LEVEL
      #else
      #define LEVEL 0
      #endif
      #if LEVEL < ${level}
      #error no fortified functions at this level
      #endif
      int main() { return 0; }" NETOMIRU_FORTIFY_LEVEL_${level})
    unset(CMAKE_REQUIRED_FLAGS)
    if(NETOMIRU_FORTIFY_LEVEL_${level})
      list(APPEND hardening_compile -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${level})
      break()
    endif()
  endforeach()
endif()

set(hardening_link "")
if(WIN32)
  # Address space layout randomisation (64-bit) and no execution of data.
  set(linker_flags LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
else()
  set(linker_flags LINKER:-z,relro LINKER:-z,now)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
foreach(flag IN LISTS linker_flags)
  string(MAKE_C_IDENTIFIER "NETOMIRU_LINKER_HAS_${flag}" result)
  check_linker_flag(CXX ${flag} ${result})
  if(${result})
    string(REPLACE "LINKER:" "-Wl," flag ${flag})
    list(APPEND hardening_link ${flag})
  endif()
endforeach()

list(JOIN hardening_compile " " hardening_compile)
list(JOIN hardening_link " " hardening_link)
string(PREPEND CMAKE_CXX_FLAGS "${hardening_compile} ")
string(PREPEND CMAKE_EXE_LINKER_FLAGS "${hardening_link} ")
message(STATUS "Hardening: ${hardening_compile} ${hardening_link}")
