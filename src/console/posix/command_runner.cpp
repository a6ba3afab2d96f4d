#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/posix/builtin_interpreter.h"
#include "console/posix/line_input.h"
#include "console/posix/native_tools.h"
#include "console/posix/screen_record.h"
#include "console/posix/screen_switch.h"
#include "console/posix/spawn.h"
#include "console/posix/terminal_modes.h"

namespace {

// The program as its own interpreter would start itself again for every
// clear, and that copy another, without end.
bool is_this_program(const char* interpreter) {
    const std::string path = found_program_path(interpreter);
    struct stat self {};
    struct stat found {};
    return !path.empty() && stat("/proc/self/exe", &self) == 0 && stat(path.c_str(), &found) == 0 &&
           self.st_dev == found.st_dev && self.st_ino == found.st_ino;
}

// COMSPEC /c LINE, or the built-in interpreter.
int run_through_interpreter(const char* command_line) {
    const char* interpreter = std::getenv("COMSPEC");
    if (interpreter != nullptr && *interpreter != '\0') {
        if (is_this_program(interpreter)) return -1;
        // Its "cls" too: keys typed meanwhile wait unchanged for read_key.
        use_terminal_mode(terminal_mode::tool);
        const spawn_result result = spawn_and_wait({interpreter, "/c", command_line});
        use_terminal_mode(terminal_mode::key);
        // A status lost after all is as unknown as that of an interpreter that never started.
        return result.outcome == spawn_outcome::ended ? result.status : -1;
    }
    return run_builtin_command(command_line);
}

}  // namespace

int run_command(const char* command_line) {
    // The rest of a typed line is never a later address. Held output goes out
    // when a program starts (spawn) or the next text is written.
    drop_typed_line();
    const bool clears = std::string_view(command_line) == "cls";
    if (clears) {
        use_program_screen();
    } else {
        use_normal_screen_for_run();
        stop_screen_record();
    }
    const int status = run_through_interpreter(command_line);
    // What is shown again after a stop starts here: a whole screen after a
    // clear, else what the program writes below the command's output.
    start_screen_record(clears);
    return status;
}

void clear_screen() { run_command("cls"); }
