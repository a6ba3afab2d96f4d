// The events that make a screen be shown again, each noted by its handler
// (SIGWINCH in window_changes.cpp, SIGCONT in signals_and_jobs.cpp) and
// taken by their one owner, the screen record, which decides what is drawn:
// scripts/check-layers lets no other file include this.
#pragma once

// True once after the window's size changed.
bool take_window_change();

// True once after the program went on from a stop (SIGCONT): the screen is
// to be shown again. The wait for a key is interrupted then.
bool take_continue_notice();
