#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/posix/terminal.h"
#include "console/posix/text_output.h"

bool console_start() {
    choose_output_encoding();
    std::string reason;
    if (open_terminal(reason)) return true;
    write_out(STDERR_FILENO, "netomiru: 端末 /dev/tty を開けません: " + reason + "\n");
    return false;
}

void console_stop() {
    send_held_output();
    restore_terminal();
}
