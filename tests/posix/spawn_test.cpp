// Starting a program and waiting for it: exit statuses, signal deaths, and
// programs that cannot start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix/spawn.h"
#include "support/case_names.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

struct spawn_case {
    const char* name;
    std::vector<std::string> arguments;
    // Otherwise the expected exit status, or 128 plus the signal's number.
    int status;  // -1: not started
};

class SpawnAndWait : public testing::TestWithParam<spawn_case> {};

TEST_P(SpawnAndWait, ReturnsTheExitStatus) {
    const spawn_result result = spawn_and_wait(GetParam().arguments);
    if (GetParam().status == -1) {
        EXPECT_EQ(result.outcome, spawn_outcome::not_started);
        // Only that some reason is given: it may differ between a missing program and an empty
        // argument list.
        EXPECT_NE(result.error, 0);
    } else {
        EXPECT_EQ(result.outcome, spawn_outcome::ended);
        EXPECT_EQ(result.status, GetParam().status);
    }
}

// The unsplit case relies on sh -c taking the operand after the command string as $0, so "a b"
// must arrive as one argument. SIGTERM is 15, so that death is expected as 143.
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
    const spawn_result result = spawn_and_wait({"/nonexistent/program"});
    EXPECT_EQ(result.outcome, spawn_outcome::not_started);
    EXPECT_EQ(result.error, ENOENT);
}

// The shell is asked through /proc/$$ because $$ keeps naming the main shell inside $(...), while
// sed's own output there is the substitution's pipe. A write-only pipe shows 01 when blocking and
// 04001 when not; masked with 04000, only the first gives 0 and exit status 0.
TEST(SpawnAndWait, TheChildGetsBlockingStandardDescriptorsAndTheFoundFlagsComeBack) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const int saved_output = dup(STDOUT_FILENO);
    ASSERT_EQ(dup2(pipe_ends[1], STDOUT_FILENO), STDOUT_FILENO);
    // F_SETFL replaces the status flags, so the current ones are read and kept. The flag belongs
    // to the open file description, which an inheriting child shares.
    ASSERT_EQ(fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK), 0);
    // The shell reads the flags of its own standard output (octal; O_NONBLOCK is 04000).
    const spawn_result result = spawn_and_wait(
        {"/bin/sh", "-c", "flags=$(sed -n 's/^flags:[[:space:]]*//p' /proc/$$/fdinfo/1); [ $((0$flags & 04000)) -eq 0 ]"});
    // Must be read before standard output is put back, since the descriptor then refers to another
    // open file.
    const int flags_after = fcntl(STDOUT_FILENO, F_GETFL);
    // Put back ahead of the expectations, so that their failure messages reach the real output and
    // not the pipe.
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    EXPECT_EQ(result.outcome, spawn_outcome::ended);
    EXPECT_EQ(result.status, 0) << "the child found its standard output non-blocking";
    EXPECT_NE(flags_after & O_NONBLOCK, 0) << "the found flags did not come back";
}

}  // namespace
