#include "screens/command_run.h"

#include "console/console.h"
#include "ui/screen.h"

void run_and_report(const char* command_line) {
    // The exit status is not looked at: whatever the command printed stays on the screen.
    run_command(command_line);
    report_run(command_line);
    wait_any_key();
}

void run_on_cleared_screen(const char* command_line) {
    clear_screen();
    run_and_report(command_line);
}
