#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.h"
#include "console/posix/command_mark.h"
#include "console/posix/screen_switch.h"
#include "console/posix/signals_and_jobs.h"
#include "console/posix/terminal_encoding.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/text_output.h"
#include "console/posix/window_changes.h"

namespace {

// A standard descriptor closed at start is opened on /dev/null before
// anything else opens a file, so that nothing (/dev/tty least of all) lands
// there and is written to or read from as standard output or input.
void open_closed_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDWR);  // the lowest free descriptor: fd
        if (opened > fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace

bool console_start() {
    open_closed_standard_descriptors();
    choose_output_encoding();
    // Whatever a wrapper did with the arguments: the copy inside a command
    // would take the terminal from the program waiting for that command.
    if (started_by_a_running_command()) {
        write_out(STDERR_FILENO, "netomiru: ネトミルが実行しているコマンドの中では動きません。何も実行せずに終わります\n");
        return false;
    }
    std::string reason;
    if (open_terminal(reason)) {
        // The handlers first, so that the program's modes never stand on the
        // terminal without them.
        install_signal_handlers();
        use_terminal_mode(terminal_mode::key);
        mark_commands_environment(terminal_fd());
        choose_screens();
        start_noting_window_changes();
        return true;
    }
    write_out(STDERR_FILENO, "netomiru: 端末 /dev/tty を開けません: " + reason + "\n");
    return false;
}

void console_stop() {
    send_held_output();  // the end: nothing else would
    leave_program_screen();
    stop_noting_window_changes();
    restore_terminal_modes();
    remove_signal_handlers();
    close_terminal();
}
