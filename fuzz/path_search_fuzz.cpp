// Fuzz target: where the built-in interpreter looks for a program along PATH,
// which comes from the environment. Input: the program name up to the first
// NUL, then the value of PATH.
//
// A name with a "/" is tried as it is and nowhere else; an empty name
// nowhere. Any other name is tried once per entry of PATH, in order: in the
// entry's directory, or as it is for an empty entry (the current directory);
// the directories tried, joined by ":", give PATH back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/posix/pure/path_search.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\0');
    const std::string_view program = input.substr(0, end);
    const std::string_view search_path = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

    const std::vector<std::string> candidates = path_candidates(program, search_path);
    if (program.empty()) {
        require(candidates.empty());
        return 0;
    }
    if (program.find('/') != std::string_view::npos) {
        require(candidates.size() == 1 && candidates.front() == program);
        return 0;
    }
    std::string joined;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::string& candidate = candidates[i];
        require(candidate.size() >= program.size() &&
                std::string_view(candidate).substr(candidate.size() - program.size()) == program);
        std::string directory;
        if (candidate.size() > program.size()) {
            require(candidate[candidate.size() - program.size() - 1] == '/');
            directory = candidate.substr(0, candidate.size() - program.size() - 1);
            require(!directory.empty() && directory.find(':') == std::string::npos);
        }
        joined += (i == 0 ? "" : ":") + directory;
    }
    require(joined == search_path);
    return 0;
}
