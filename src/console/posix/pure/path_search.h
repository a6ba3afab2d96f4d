// Where a program named without a directory is looked for: the places
// posix_spawnp tries, in its order, so the program found is the one that runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The paths to try for program along search_path (the value of PATH). A name
// holding "/" is tried as it is; an empty entry of PATH is the current directory.
std::vector<std::string> path_candidates(std::string_view program, std::string_view search_path);
