/*
 * Turns a program name and a colon-separated search path into the file paths to try, in order.
 */
#include "console/path_search.h"

#include "console/text_format.h"

std::vector<std::string> path_candidates(std::string_view program, std::string_view search_path) {
    if (program.empty()) return {};
    if (program.find('/') != std::string_view::npos) return {std::string(program)};
    std::vector<std::string> candidates;
    for (std::string_view directory : split_at(search_path, ":")) {
        // An empty entry means the current directory, so the bare name is tried.
        candidates.push_back(directory.empty() ? std::string(program)
                                               : std::string(directory) + "/" + std::string(program));
    }
    return candidates;
}
