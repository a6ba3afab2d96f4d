// Running a command line from a screen: the command's own output, then the
// report line and the key pause.
#pragma once

// Runs the command line where the cursor stands, reports it and waits for a key.
void run_and_report(const char* command_line);

// The same on a cleared screen: how every prepared command line is run.
void run_on_cleared_screen(const char* command_line);
