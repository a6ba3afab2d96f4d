// Changes of the window's size (SIGWINCH), noted for the whole run (taken
// through screen_events.h). The
// handler is installed without SA_RESTART, so a wait for a key ends on one
// and the screen is drawn again on the new width before the wait goes on.
#pragma once

// Installs the handler; the found action comes back with stop_noting_window_changes.
void start_noting_window_changes();
void stop_noting_window_changes();

// The window's width and height, 0 when the terminal does not tell.
int window_columns();
int window_rows();
