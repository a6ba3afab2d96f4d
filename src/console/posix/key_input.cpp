#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/posix/key_input.h"
#include "console/posix/pure/key_decoder.h"
#include "console/posix/system_calls.h"
#include "console/posix/terminal.h"
#include "console/posix/text_output.h"

namespace {

key_decoder decoder;  // holds the second code of a key, and the bytes of an unfinished sequence

// A keyboard that can no longer be read gives no key at all: the menus would
// redraw without end, so the program ends instead.
[[noreturn]] void end_on_lost_keyboard(const std::string& reason) {
    console_stop();
    write_out(STDERR_FILENO, "netomiru: 端末 /dev/tty から読めません: " + reason + "\n");
    std::exit(EXIT_FAILURE);
}

// After a lone ESC: waits for the next byte, at most until the ESC has
// waited escape_timeout_ms, when the decoder makes it the Esc key.
void wait_after_escape() {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        decode_key_pause(decoder, static_cast<int>(waited.count()));
        if (!escape_pending(decoder)) return;
        const int ready = wait_for_input(terminal_fd(), escape_timeout_ms - static_cast<int>(waited.count()));
        if (ready > 0 || (ready < 0 && errno != EINTR)) return;  // a byte, or an error the read reports
    }
}

// Reads at most count bytes with read (read_waiting or read_once) and feeds
// them to the decoder; returns what read returned.
template <typename Read>
ssize_t read_into_decoder(Read read, int fd, std::size_t count) {
    unsigned char bytes[2] = {};
    const ssize_t got = read(fd, bytes, std::min(count, sizeof bytes));
    for (ssize_t i = 0; i < got; ++i) decode_key_byte(decoder, bytes[static_cast<std::size_t>(i)]);
    return got;
}

// How many bytes one read may take. Only what is known to belong to the key
// being typed, so that keys typed ahead stay in the terminal for a command
// that reads it: one byte, or two after a lone ESC. Of those two the first
// always belongs to the key; the second only starts the next key after
// Alt+character, Alt+Esc or a character beyond ASCII, and none of those is
// Enter, so the next reader is read_key again, which finds it in the decoder.
std::size_t bytes_of_the_key(const key_decoder& current) { return lone_escape_pending(current) ? 2 : 1; }

}  // namespace

int read_key() {
    for (int code = 0;;) {
        if (take_key_code(decoder, code)) return code;
        if (escape_pending(decoder)) {
            // A terminal sends a whole sequence at once: its rest is normally
            // there already and is read without waiting.
            if (read_into_decoder(read_once, terminal_fd_without_wait(), bytes_of_the_key(decoder)) > 0) continue;
            wait_after_escape();
            if (take_key_code(decoder, code)) return code;
        }
        const ssize_t got = read_into_decoder(read_waiting, terminal_fd(), bytes_of_the_key(decoder));
        if (got == 0) end_on_lost_keyboard("入力が終わりました");
        if (got < 0) end_on_lost_keyboard(std::strerror(errno));
    }
}

bool key_waits_in_decoder() { return !decoder.codes.empty() || escape_pending(decoder); }
