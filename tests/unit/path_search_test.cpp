// The places a program is looked for along PATH, in the order posix_spawnp tries them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/posix/pure/path_search.h"

namespace {

TEST(PathSearch, EachEntryOfPathInOrderAndEmptyOnesAreTheCurrentDirectory) {
    struct search_case {
        const char* program;
        const char* path;
        std::vector<std::string> expected;
    };
    const search_case cases[] = {
        {"ping", "/usr/local/bin:/usr/bin:/bin", {"/usr/local/bin/ping", "/usr/bin/ping", "/bin/ping"}},
        {"ping", "/opt/tools/", {"/opt/tools//ping"}},
        {"ping", ":/bin", {"ping", "/bin/ping"}},
        {"ping", "/bin:", {"/bin/ping", "ping"}},
        {"ping", "/a::/b", {"/a/ping", "ping", "/b/ping"}},
        {"ping", "", {"ping"}},
        // A name with a directory is not searched for.
        {"./ping", "/bin", {"./ping"}},
        {"/usr/bin/ping", "/bin", {"/usr/bin/ping"}},
        {"", "/bin", {}},
    };
    for (const search_case& test : cases) {
        SCOPED_TRACE(std::string(test.program) + " along " + test.path);
        EXPECT_EQ(path_candidates(test.program, test.path), test.expected);
    }
}

}  // namespace
