// The members of a process group as the ending handler finds them in /proc:
// every one but the caller, an ended one (a zombie) not at all; and a
// command that does not end on the signal passed to it ended with all it
// started.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/posix/command_ending.h"

namespace {

// A child leading a group of its own with a second member, both waiting to
// be killed. Returns the group, once both are in it.
pid_t start_group_of_two() {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t leader = fork();
    if (leader == 0) {
        setpgid(0, 0);
        if (fork() == 0) {
            if (write(ready[1], "m", 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        for (;;) pause();
    }
    setpgid(leader, leader);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    return started ? leader : -1;
}

TEST(CommandEnding, AreFoundSignalledAndGoneOnceEnded) {
    const pid_t group = start_group_of_two();
    ASSERT_GT(group, 0);
    EXPECT_EQ(signal_the_rest_of_the_group(group, 0), 2);
    EXPECT_EQ(signal_the_rest_of_the_group(group, SIGKILL), 2);
    int status = 0;
    ASSERT_EQ(waitpid(group, &status, 0), group);
    // The second member is reparented and reaped by init: it is gone, or an
    // uncounted zombie, soon after SIGKILL.
    int left = signal_the_rest_of_the_group(group, 0);
    for (int look = 0; look < 2000 && left != 0; ++look) {
        poll(nullptr, 0, 1);
        left = signal_the_rest_of_the_group(group, 0);
    }
    EXPECT_EQ(left, 0);
}

// Asked by the leader of a group of two, which reports by its status.
TEST(CommandEnding, TheCallerIsNeverOneOfThem) {
    const pid_t leader = fork();
    if (leader == 0) {
        setpgid(0, 0);
        const pid_t member = fork();
        if (member == 0) {
            pause();
            _exit(0);
        }
        const int found = signal_the_rest_of_the_group(getpgrp(), 0);
        kill(member, SIGKILL);
        _exit(found);
    }
    int status = 0;
    ASSERT_EQ(waitpid(leader, &status, 0), leader);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A command in a group of its own, both it and the member it started
// ignoring SIGTERM, as a trapping interpreter does: ended all the same.
TEST(CommandEnding, ACommandThatOutlivesTheSignalIsEndedWithAllItStarted) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t command = fork();
    if (command == 0) {
        setpgid(0, 0);
        signal(SIGTERM, SIG_IGN);
        if (fork() == 0) {
            if (write(ready[1], "m", 1) != 1) _exit(1);
            for (;;) pause();
        }
        for (;;) pause();
    }
    setpgid(command, command);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(signal_the_rest_of_the_group(command, 0), 2);
    end_command_and_all_it_started(command, command, false, SIGTERM);
    int status = 0;
    EXPECT_EQ(waitpid(command, &status, WNOHANG), -1) << "reaped already";
    EXPECT_EQ(errno, ECHILD);
    int left = signal_the_rest_of_the_group(command, 0);
    for (int look = 0; look < 2000 && left != 0; ++look) {
        poll(nullptr, 0, 1);
        left = signal_the_rest_of_the_group(command, 0);
    }
    EXPECT_EQ(left, 0) << "what the command started is gone too";
}

}  // namespace
