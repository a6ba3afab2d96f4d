// Steps the terminal tests take again and again, each asserting as it goes:
// a failure names what was awaited and shows the output so far.
#pragma once
#include <string>

#include "pty_session.h"

// Waits for screen_text, then types keys.
void press_after(pty_session& session, const std::string& screen_text, const std::string& keys);

// Waits for the program to end, and asserts that it exited with status 0.
void expect_ended_with_status_zero(pty_session& session);

// The same, and the terminal's modes as they were before the program started.
void expect_ended_with_status_zero_and_modes_as_found(pty_session& session);
