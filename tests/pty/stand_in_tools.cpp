#include "stand_in_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "test_environment.h"

// The line goes out in one write, so a tool still running beside the next
// (one whose status was lost) cannot split another tool's line.
const char* const recording_tool =
    "#!/bin/sh\n"
    "line=${0##*/}\n"
    "for word in \"$@\"; do line=\"$line [$word]\"; done\n"
    "printf '%s\\n' \"$line\"\n";

stand_in_directory::stand_in_directory() : path(fresh_file_path("tools")) {
    std::filesystem::create_directory(path);
}

stand_in_directory::~stand_in_directory() {
    std::error_code ignored;  // a directory already gone is what a destructor wants anyway
    std::filesystem::remove_all(path, ignored);
}

void add_tool(const stand_in_directory& directory, const std::string& name, const char* script,
              std::filesystem::perms mode) {
    const std::string tool = directory.path + "/" + name;
    // The temporary stream closes at the end of this statement, so the script is written before
    // its mode is set.
    std::ofstream(tool) << script;
    std::filesystem::permissions(tool, mode);
}

std::vector<std::string> with_path(std::vector<std::string> environment, const std::string& directory) {
    std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("PATH="); });
    environment.push_back("PATH=" + directory);
    return environment;
}
