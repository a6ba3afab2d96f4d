/*
 * Drives a session through waits and typed keys; a fatal assertion leaves only the step itself,
 * not the calling test.
 */
#include "pty_steps.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

void press_after(pty_session& session, const std::string& screen_text, const std::string& keys) {
    ASSERT_TRUE(wait_for_text(session, screen_text)) << "waiting for " << screen_text << " in\n" << session.output;
    send_bytes(session, keys);
}

void expect_ended_with_status_zero(pty_session& session) {
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    // WEXITSTATUS means something only after a normal exit, not after a signal.
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
}

void expect_ended_with_status_zero_and_modes_as_found(pty_session& session) {
    // Without the macro, a failed wait would still go on to compare the modes.
    ASSERT_NO_FATAL_FAILURE(expect_ended_with_status_zero(session));
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}
