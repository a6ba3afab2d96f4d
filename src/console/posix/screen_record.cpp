#include "console/posix/screen_record.h"

#include <string>

#include "console/posix/tty_control.h"

namespace {

// More than any screen with a long line's echo; past it nothing is shown again.
constexpr std::size_t longest_record = std::size_t{64} * 1024;

// Home and clear, without the scrollback: the shell's lines stay above.
constexpr std::string_view clear_for_showing_again = "\x1b[H\x1b[2J";

std::string record;
bool record_after_clear = false;
bool record_whole = true;

}  // namespace

void start_screen_record(bool after_clear) {
    take_continue_notice();
    record.clear();
    record_after_clear = after_clear;
    record_whole = true;
}

void note_shown(int fd, std::string_view terminal_bytes) {
    if (!record_whole || !is_the_terminal(fd)) return;
    if (record.size() + terminal_bytes.size() > longest_record) {
        record_whole = false;
        record.clear();
        return;
    }
    record += terminal_bytes;
}

bool take_screen_to_show_again(std::string& bytes) {
    if (!take_continue_notice() || !record_whole) return false;
    bytes = record_after_clear ? std::string(clear_for_showing_again) : std::string();
    bytes += record;
    return true;
}
