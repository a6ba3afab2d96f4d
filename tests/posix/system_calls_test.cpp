// The console's retries, waits and starts with the system's calls made to
// fail on purpose through the seam's double: {the call, the scripted
// failure, what the caller does}.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "console/posix/builtin_interpreter.h"
#include "console/posix/native_tools.h"
#include "console/posix/spawn.h"
#include "console/posix/held_output.h"
#include "console/posix/system_calls.h"
#include "scripted_posix_calls.h"
#include "stand_in_tools.h"
#include "support/case_names.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

// A pipe whose ends close with the test.
struct test_pipe {
    // If pipe() fails both ends stay -1, and closing -1 does no more than fail.
    int read_end = -1;
    int write_end = -1;
    test_pipe() {
        int ends[2];
        if (pipe(ends) == 0) {
            read_end = ends[0];
            write_end = ends[1];
        }
    }
    ~test_pipe() {
        close(read_end);
        close(write_end);
    }
    // A copy would close the same descriptors a second time, by when their numbers may belong to
    // something else.
    test_pipe(const test_pipe&) = delete;
    test_pipe& operator=(const test_pipe&) = delete;

    // Takes what is in the pipe without waiting for more. The write end is still open here, so a
    // blocking read would never see the end of input; with O_NONBLOCK the emptied pipe gives -1
    // and the loop stops. It calls ::read directly, so it neither uses up a scripted failure nor
    // shows in the log.
    std::string drained() const {
        fcntl(read_end, F_SETFL, O_NONBLOCK);
        std::string text;
        char buffer[256];
        for (ssize_t got = ::read(read_end, buffer, sizeof buffer); got > 0;
             got = ::read(read_end, buffer, sizeof buffer))
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }
};

// write_calls counts the failed or short attempts too. After a short write of 2 bytes the first
// call sends "he" and the second "llo", which makes 2.
void expect_written_whole(int write_calls) {
    test_pipe pipe;
    EXPECT_TRUE(write_all(pipe.write_end, "hello"));
    EXPECT_EQ(pipe.drained(), "hello");
    EXPECT_EQ(count_of_calls(posix_call::write), write_calls);
}

void expect_a_byte_read(int read_calls) {
    test_pipe pipe;
    ASSERT_EQ(::write(pipe.write_end, "k", 1), 1);
    char byte = 0;
    EXPECT_EQ(read_waiting(pipe.read_end, &byte, 1, sizeof byte), 1);
    EXPECT_EQ(byte, 'k');
    EXPECT_EQ(count_of_calls(posix_call::read), read_calls);
}

void expect_status(const spawn_result& result, int status) {
    EXPECT_EQ(result.outcome, spawn_outcome::ended);
    EXPECT_EQ(result.status, status);
}

// The child whose wait failed is reaped here, so none is left for the next case.
void expect_status_lost(const spawn_result& result, int error) {
    EXPECT_EQ(result.outcome, spawn_outcome::status_lost);
    EXPECT_EQ(result.error, error);
    // With -1 waitpid takes any child and blocks until one ends; it fails once no children are
    // left, which ends the loop.
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
}

struct seam_case {
    const char* name;
    posix_call call;
    int nth;
    int error;                // 0: a short write of short_write bytes, or for a waitid a report of a stop
    std::size_t short_write;
    std::function<void()> caller_does;
};

// The script outlives a test, so it is cleared on both sides: a failure that was never reached
// would otherwise strike in a later test.
class ScriptedFailure : public testing::TestWithParam<seam_case> {
protected:
    void SetUp() override { reset_script(); }
    void TearDown() override { reset_script(); }
};

TEST_P(ScriptedFailure, TheCallerCarriesOnAsItShould) {
    const seam_case& c = GetParam();
    SCOPED_TRACE(c.name);
    if (c.error == 0 && c.call == posix_call::waitid) {
        script_stop_report(c.nth);
    } else if (c.error == 0) {
        script_short_write(c.nth, c.short_write);
    } else {
        script_failure(c.call, c.nth, c.error);
    }
    c.caller_does();
}

INSTANTIATE_TEST_SUITE_P(
    Seam, ScriptedFailure,
    testing::Values(
        // Writes: retried when interrupted, continued after a short write, waited for
        // with poll when the descriptor would block; refused for good on EIO.
        seam_case{"write_interrupted_is_made_again", posix_call::write, 1, EINTR, 0, [] { expect_written_whole(2); }},
        seam_case{"short_write_goes_on_with_the_rest", posix_call::write, 1, 0, 2, [] { expect_written_whole(2); }},
        seam_case{"write_would_block_waits_with_poll", posix_call::write, 1, EAGAIN, 0,
                  [] {
                      expect_written_whole(2);
                      EXPECT_EQ(count_of_calls(posix_call::poll), 1);
                  }},
        seam_case{"write_error_is_reported", posix_call::write, 1, EIO, 0,
                  [] {
                      test_pipe pipe;
                      EXPECT_FALSE(write_all(pipe.write_end, "hello"));
                      EXPECT_EQ(pipe.drained(), "");
                  }},
        seam_case{"interrupted_poll_while_a_write_waits_is_made_again", posix_call::poll, 1, EINTR, 0,
                  [] {
                      script_failure(posix_call::write, 1, EAGAIN);
                      expect_written_whole(2);
                      EXPECT_EQ(count_of_calls(posix_call::poll), 2);
                  }},
        // Reads: the same, and an error is the caller's to see.
        seam_case{"read_interrupted_is_made_again", posix_call::read, 1, EINTR, 0, [] { expect_a_byte_read(2); }},
        seam_case{"read_interrupted_twice_is_made_again", posix_call::read, 2, EINTR, 0,
                  [] {
                      script_failure(posix_call::read, 1, EINTR);
                      expect_a_byte_read(3);
                  }},
        seam_case{"read_would_block_waits_with_poll", posix_call::read, 1, EAGAIN, 0,
                  [] {
                      expect_a_byte_read(2);
                      EXPECT_EQ(count_of_calls(posix_call::poll), 1);
                  }},
        seam_case{"read_error_is_reported", posix_call::read, 1, EIO, 0,
                  [] {
                      test_pipe pipe;
                      char byte = 0;
                      EXPECT_EQ(read_waiting(pipe.read_end, &byte, 1, sizeof byte), -1);
                      EXPECT_EQ(errno, EIO);
                  }},
        seam_case{"read_once_interrupted_is_made_again", posix_call::read, 1, EINTR, 0,
                  [] {
                      test_pipe pipe;
                      ASSERT_EQ(::write(pipe.write_end, "k", 1), 1);
                      char byte = 0;
                      EXPECT_EQ(read_once(pipe.read_end, &byte, 1, sizeof byte), 1);
                      EXPECT_EQ(count_of_calls(posix_call::read), 2);
                  }},
        seam_case{"read_once_would_block_says_so_at_once", posix_call::read, 1, EAGAIN, 0,
                  [] {
                      test_pipe pipe;
                      char byte = 0;
                      EXPECT_EQ(read_once(pipe.read_end, &byte, 1, sizeof byte), -1);
                      EXPECT_EQ(errno, EAGAIN);
                      EXPECT_EQ(count_of_calls(posix_call::poll), 0);
                  }},
        // The wait for a key's next byte: an interruption is the caller's to see.
        seam_case{"interrupted_wait_for_input_is_reported", posix_call::poll, 1, EINTR, 0,
                  [] {
                      test_pipe pipe;
                      EXPECT_EQ(wait_for_input(pipe.read_end, 1000), -1);
                      EXPECT_EQ(errno, EINTR);
                  }},
        // The prompt's wait for a key or a new width: an interruption is the caller's to see.
        seam_case{"interrupted_wait_letting_signals_through_is_reported", posix_call::ppoll, 1, EINTR, 0,
                  [] {
                      test_pipe pipe;
                      sigset_t mask;
                      sigemptyset(&mask);
                      EXPECT_EQ(wait_for_input_letting_through(pipe.read_end, mask), -1);
                      EXPECT_EQ(errno, EINTR);
                  }},
        // Starting and waiting: not started and a lost status are told apart.
        seam_case{"start_refused_is_not_started", posix_call::posix_spawnp, 1, EAGAIN, 0,
                  [] {
                      const spawn_result result = spawn_and_wait({"true"});
                      EXPECT_EQ(result.outcome, spawn_outcome::not_started);
                      EXPECT_EQ(result.error, EAGAIN);
                  }},
        seam_case{"interrupted_wait_is_made_again", posix_call::waitid, 1, EINTR, 0,
                  [] {
                      expect_status(spawn_and_wait({"/bin/sh", "-c", "exit 7"}), 7);
                      EXPECT_EQ(count_of_calls(posix_call::waitid), 2);
                  }},
        // A stop reported is taken, the command continued and waited for again.
        seam_case{"a_stop_is_taken_and_waited_for_again", posix_call::waitid, 1, 0, 0,
                  [] {
                      expect_status(spawn_and_wait({"/bin/sh", "-c", "exit 7"}), 7);
                      EXPECT_EQ(count_of_calls(posix_call::waitid), 3);  // the stop, its taking, the end
                  }},
        seam_case{"wait_without_the_child_is_a_lost_status", posix_call::waitid, 1, ECHILD, 0,
                  [] { expect_status_lost(spawn_and_wait({"true"}), ECHILD); }},
        seam_case{"interrupted_reap_is_made_again", posix_call::waitpid, 1, EINTR, 0,
                  [] {
                      expect_status(spawn_and_wait({"/bin/sh", "-c", "exit 7"}), 7);
                      EXPECT_EQ(count_of_calls(posix_call::waitpid), 2);
                  }},
        seam_case{"reap_without_the_child_is_a_lost_status", posix_call::waitpid, 1, ECHILD, 0,
                  [] { expect_status_lost(spawn_and_wait({"true"}), ECHILD); }}),
    [](const testing::TestParamInfo<seam_case>& seam_info) { return std::string(seam_info.param.name); });

// Held output goes out before every wait, through the seam like any write.
TEST(HeldOutput, GoesOutBeforeAReadOrThePromptWaitsAndBeforeAProgramStarts) {
    test_pipe output;
    const int saved_output = dup(STDOUT_FILENO);
    ASSERT_EQ(dup2(output.write_end, STDOUT_FILENO), STDOUT_FILENO);
    test_pipe input;
    ASSERT_EQ(::write(input.write_end, "k", 1), 1);
    reset_script();
    hold_output("[before the read]");
    char byte = 0;
    EXPECT_EQ(read_waiting(input.read_end, &byte, 1, sizeof byte), 1);
    const std::vector<posix_call> before_read = calls_made();
    reset_script();
    hold_output("[before the prompt's wait]");
    ASSERT_EQ(::write(input.write_end, "k", 1), 1);
    sigset_t mask;
    sigemptyset(&mask);
    EXPECT_EQ(wait_for_input_letting_through(input.read_end, mask), 1);
    const std::vector<posix_call> before_prompt_wait = calls_made();
    reset_script();
    hold_output("[before the start]");
    expect_status(spawn_and_wait({"true"}), 0);
    const std::vector<posix_call> before_start = calls_made();
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
    EXPECT_EQ(output.drained(), "[before the read][before the prompt's wait][before the start]");
    ASSERT_FALSE(before_read.empty());
    EXPECT_EQ(before_read.front(), posix_call::write) << call_name(before_read.front());
    ASSERT_FALSE(before_prompt_wait.empty());
    EXPECT_EQ(before_prompt_wait.front(), posix_call::write) << call_name(before_prompt_wait.front());
    ASSERT_FALSE(before_start.empty());
    EXPECT_EQ(before_start.front(), posix_call::write) << call_name(before_start.front());
}

// The built-in "cls" writes nothing itself: its clear goes out in front of
// the screen drawn after it, in the same write, so no terminal shows the
// cleared screen alone.
TEST(HeldOutput, TheClearOfClsAndTheScreenAfterItGoOutInOneWrite) {
    test_pipe output;
    const int saved_output = dup(STDOUT_FILENO);
    ASSERT_EQ(dup2(output.write_end, STDOUT_FILENO), STDOUT_FILENO);
    reset_script();
    EXPECT_EQ(run_builtin_command("cls"), 0);
    const int writes_by_cls = count_of_calls(posix_call::write);
    EXPECT_TRUE(write_all(STDOUT_FILENO, "[the menu]"));
    const int writes = count_of_calls(posix_call::write);
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
    EXPECT_EQ(writes_by_cls, 0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(output.drained(), "\x1b[H\x1b[2J[the menu]");
}

// The built-in interpreter tells a lost status apart from a tool that could
// not start: it names the tool and the reason, and runs the next step.
TEST(LostStatus, IsNamedOnTheScreenAndTheNextToolStillRuns) {
    stand_in_directory tools;
    add_tool(tools, "getent");
    add_tool(tools, "ping");
    const char* path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string found_path = path != nullptr ? path : "";
    setenv("PATH", tools.path.c_str(), 1);
    test_pipe output;
    const int saved_output = dup(STDOUT_FILENO);
    ASSERT_EQ(dup2(output.write_end, STDOUT_FILENO), STDOUT_FILENO);
    reset_script();
    // Only the first waitid fails, the one for getent; the wait for ping is real.
    script_failure(posix_call::waitid, 1, ECHILD);
    run_native_tools("ping -a 127.0.0.1");
    // getent was started but not reaped. Waiting for it here leaves no child behind and lets it
    // finish writing before the pipe is drained.
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
    reset_script();
    // Put back before the checks, whose messages would otherwise go into the pipe.
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
    setenv("PATH", found_path.c_str(), 1);
    const std::string shown = output.drained();
    // The texts are searched for one by one because getent's own lines may fall anywhere among
    // them.
    EXPECT_NE(shown.find("「getent」の終了状態が分かりません: " + std::string(std::strerror(ECHILD)) + "\n"),
              std::string::npos)
        << shown;
    // The message for a tool that could not start must not appear: getent did run, and only its
    // status is unknown.
    EXPECT_EQ(shown.find("起動できません"), std::string::npos) << shown;
    // getent, not waited for, may write its line before or after ping's,
    // never inside it: each stand-in writes its line at once.
    EXPECT_NE(shown.find("> ping -c 4 -n 127.0.0.1\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ping [-c] [4] [-n] [127.0.0.1]\n"), std::string::npos) << shown;
}

// The prompt's wait on a terminal a parent's open descriptors pushed past
// select's reach (FD_SETSIZE): still one wait, and it sees the key.
TEST(WaitLettingSignalsThrough, TakesADescriptorPast1024) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit found = limit;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 1200) GTEST_SKIP() << "at most " << limit.rlim_max;
    limit.rlim_cur = 1200;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    test_pipe pipe;
    constexpr int far_descriptor = 1100;
    ASSERT_EQ(dup2(pipe.read_end, far_descriptor), far_descriptor);
    ASSERT_EQ(::write(pipe.write_end, "k", 1), 1);
    reset_script();
    sigset_t mask;
    sigemptyset(&mask);
    EXPECT_EQ(wait_for_input_letting_through(far_descriptor, mask), 1);
    EXPECT_EQ(count_of_calls(posix_call::ppoll), 1);
    close(far_descriptor);
    setrlimit(RLIMIT_NOFILE, &found);
}

}  // namespace
