// What one console read of the prompt's line means, free of windows.h so that
// the decision is tested on every platform.
#pragma once

// Codes of the Windows API (winerror.h, ntstatus.h) that the decision uses.
inline constexpr unsigned long error_operation_aborted = 995;
// The status of a process that a Ctrl+C ended by the system's default handling.
inline constexpr unsigned long status_control_c_exit = 0xC000013AUL;

enum class line_read_outcome {
    line,          // characters came: a line, or its first part
    end_of_input,  // nothing more will come
    ctrl_c,        // Ctrl+C ended the read: the program ends as Ctrl+C ends it
};

// The outcome of a ReadConsoleW whose result was succeeded, which gave
// characters, with last_error as GetLastError gave it right after the call
// (cleared before it). A Ctrl+C ends a line read with success, no characters
// and ERROR_OPERATION_ABORTED; the same error with a failure is one too.
// ReadFile gives no such error, so the two look alike only there.
line_read_outcome console_line_outcome(bool succeeded, unsigned long characters, unsigned long last_error);
