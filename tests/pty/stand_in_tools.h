// Stand-ins for the native tools: a directory made by the test that is the
// whole PATH, holding small scripts named after the tools.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Prints its own name and each of its arguments in brackets, so the words it
// was given can be counted: "traceroute [-n] [127.0.0.1]".
extern const char* const recording_tool;

// A fresh, empty directory, removed with everything in it when it goes.
struct stand_in_directory {
    std::string path;

    stand_in_directory();
    stand_in_directory(const stand_in_directory&) = delete;
    stand_in_directory& operator=(const stand_in_directory&) = delete;
    ~stand_in_directory();
};

// Writes a stand-in tool named name into the directory.
void add_tool(const stand_in_directory& directory, const std::string& name, const char* script = recording_tool,
              std::filesystem::perms mode = std::filesystem::perms::owner_all);

// The environment with its PATH replaced by the directory alone.
std::vector<std::string> with_path(std::vector<std::string> environment, const std::string& directory);
