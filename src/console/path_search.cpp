#include "console/path_search.h"

#include <cstddef>

std::vector<std::string> path_candidates(std::string_view program, std::string_view search_path) {
    if (program.empty()) return {};
    if (program.find('/') != std::string_view::npos) return {std::string(program)};
    std::vector<std::string> candidates;
    for (;;) {
        std::size_t end = search_path.find(':');
        std::string_view directory = search_path.substr(0, end);
        candidates.push_back(directory.empty() ? std::string(program)
                                               : std::string(directory) + "/" + std::string(program));
        if (end == std::string_view::npos) return candidates;
        search_path.remove_prefix(end + 1);
    }
}
