#include "console/posix/screen_switch.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/line_breaks.h"
#include "console/posix/pure/terminal_screens.h"
#include "console/posix/screen_record.h"
#include "console/posix/signals_and_jobs.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/text_output.h"
#include "console/posix/window_changes.h"

namespace {

bool two_screens = false;
bool on_alternate_screen = false;

// The switch alone, with the signals the program handles blocked from
// before it is written until terminal_modes knows of it: a stop or an end in
// between would switch back a terminal not switched yet, or leave one on
// the alternate screen. What is held goes out first.
void write_switch(std::string_view sequence, bool to_alternate) {
    sigset_t handled;
    sigemptyset(&handled);
    add_handled_signals(handled);
    sigset_t previous;
    block_signals(handled, previous);
    write_all(STDOUT_FILENO, sequence);
    note_alternate_screen(to_alternate);
    on_alternate_screen = to_alternate;
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// The normal screen, then bytes, then the program's last screen (LF line
// breaks) as the terminal's mode needs them.
void show_on_normal_screen(std::string_view bytes) {
    std::string last_screen;
    screen_since_clear(last_screen);
    write_switch(normal_screen_switch(), false);
    std::string whole(bytes);
    whole += needs_crlf_line_breaks(STDOUT_FILENO) ? crlf_line_breaks(last_screen) : last_screen;
    if (!whole.empty()) write_all(STDOUT_FILENO, whole);
}

}  // namespace

void choose_screens() {
    const char* term = std::getenv("TERM");
    two_screens = term != nullptr && is_the_terminal(STDOUT_FILENO) && has_alternate_screen(term);
}

void use_program_screen() {
    if (two_screens && !on_alternate_screen) write_switch(alternate_screen_switch, true);
}

void use_normal_screen_for_run() {
    if (on_alternate_screen) show_on_normal_screen(scrolling_clear(window_rows()));
}

void leave_program_screen() {
    if (on_alternate_screen) show_on_normal_screen({});
}
