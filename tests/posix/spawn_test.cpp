// Starting a program and waiting for it: exit statuses, signal deaths, and
// programs that cannot start.
#include <gtest/gtest.h>

#include <cerrno>

#include "console/posix/spawn.h"

namespace {

struct spawn_case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
};

class SpawnAndWait : public testing::TestWithParam<spawn_case> {};

TEST_P(SpawnAndWait, ReturnsTheExitStatus) {
    EXPECT_EQ(spawn_and_wait(GetParam().arguments), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SpawnAndWait,
    testing::Values(spawn_case{"success_found_on_path", {"true"}, 0},
                    spawn_case{"failure", {"false"}, 1},
                    spawn_case{"status_passed_whole", {"/bin/sh", "-c", "exit 42"}, 42},
                    spawn_case{"arguments_reach_the_program_unsplit", {"/bin/sh", "-c", "test \"$0\" = 'a b'", "a b"}, 0},
                    spawn_case{"signal_death_is_128_plus_signal", {"/bin/sh", "-c", "kill -TERM $$"}, 128 + 15},
                    spawn_case{"missing_program", {"no-such-program-of-netomiru"}, -1},
                    spawn_case{"missing_path", {"/nonexistent/program"}, -1},
                    spawn_case{"nothing_to_start", {}, -1}),
    [](const testing::TestParamInfo<spawn_case>& spawn_info) { return std::string(spawn_info.param.name); });

TEST(SpawnAndWait, SaysWhyAProgramCouldNotStart) {
    errno = 0;
    EXPECT_EQ(spawn_and_wait({"/nonexistent/program"}), -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
