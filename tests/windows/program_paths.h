// Where the Windows tests find the programs of the build they start.
#pragma once

#include <string>

// A program of the build, named by the path the build gave it: the file of
// that name beside the running test program where it is there (the tests
// copied into one folder of a Windows machine), else the build's path, a
// Unix path on drive Z: as Wine names it.
std::wstring build_program_path(const char* built_at);
