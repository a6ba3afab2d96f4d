#include "console/posix/builtin_interpreter.h"

#include "console/posix/native_tools.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/text_output.h"

namespace {

// Cursor home, clear the screen. Never the scrollback: what the person had
// there, and every command's output, stays to be scrolled back to.
constexpr const char* clear_sequence = "\x1b[H\x1b[2J";

}  // namespace

int run_builtin_command(const std::string& command_line) {
    if (command_line == "cls") {
        // Every redraw starts with a clear: it starts nothing, so the keys
        // stay in key mode, and it goes out together with the screen drawn
        // after it, in one write.
        hold_output(clear_sequence);
        return 0;
    }
    use_terminal_mode(terminal_mode::tool);
    const int status = run_native_tools(command_line);
    use_terminal_mode(terminal_mode::key);
    return status;
}
