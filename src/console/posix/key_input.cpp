#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/posix/error_reasons.h"
#include "console/posix/key_input.h"
#include "console/posix/terminal_encoding.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/terminal_waits.h"
#include "console/posix/text_output.h"
#include "console/terminal/key_decoder.h"

namespace {

// Holds the second code of a key and the bytes of an unfinished sequence.
// The terminal's encoding is asked for when a key report names a character.
key_decoder decoder = decoder_for_terminal(std::getenv("TERM"), in_terminal_encoding);

// When the last byte came, and whether more were already waiting then: those
// came with it, however late the next read_key takes them.
std::chrono::steady_clock::time_point last_byte_time;
bool more_came_with_it = false;

// A keyboard that can no longer be read gives no key at all: the menus would
// redraw without end, so the program ends instead.
[[noreturn]] void end_on_lost_keyboard(const std::string& reason) {
    console_stop();
    write_out(STDERR_FILENO, "netomiru: 端末 /dev/tty から読めません: " + reason + "\n");
    std::exit(EXIT_FAILURE);
}

int milliseconds_since_last_byte() {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - last_byte_time)
                                .count());
}

// Reads at most count bytes with read (read_waiting or read_once) and feeds
// them to the decoder; returns what read returned.
template <typename Read>
ssize_t read_into_decoder(Read read, int fd, std::size_t count) {
    unsigned char bytes[2] = {};
    const ssize_t got = read(fd, bytes, std::min(count, sizeof bytes), sizeof bytes);
    for (ssize_t i = 0; i < got; ++i) decode_key_byte(decoder, bytes[static_cast<std::size_t>(i)]);
    if (got > 0) {
        last_byte_time = std::chrono::steady_clock::now();
        // Only where a pause would matter: a look costs a system call. With
        // no key to give first, the next step is a read that does not wait,
        // which finds what came with these bytes as a look would, so the
        // look is left to it.
        more_came_with_it = pause_that_matters_ms(decoder) > 0 &&
                            (decoder.codes.empty() || wait_for_input(terminal_fd(), 0) > 0);
    }
    return got;
}

// How many bytes one read may take. Only what is known to belong to the key
// being typed, so that keys typed ahead stay in the terminal for a command
// that reads it: one byte, or two after a lone ESC. Of those two the first
// always belongs to the key; the second only starts the next key after
// Alt+character, Alt+Esc or a character beyond ASCII, and none of those is
// Enter, so the next reader is read_key again, which finds it in the decoder.
std::size_t bytes_a_read_may_take(const key_decoder& current) { return lone_escape_pending(current) ? 2 : 1; }

// While a pause would change what the decoder gives (a lone ESC, the LF of a
// CR LF, an unfinished sequence or report, a "[" after the Esc key, which is
// the rest of a split sequence only if more came with it): takes the next
// byte if it came with the last one or comes before the pause has passed,
// else tells the decoder the pause. Returns whether a byte is there for the
// next read.
bool byte_before_pause() {
    if (more_came_with_it) {
        more_came_with_it = false;
        // A terminal sends a whole sequence at once: its rest is normally
        // there already and is read without waiting.
        if (read_into_decoder(read_once, terminal_fd_without_wait(), bytes_a_read_may_take(decoder)) > 0) return false;
    }
    for (;;) {
        const int waited = milliseconds_since_last_byte();
        const int pause = pause_that_matters_ms(decoder);
        if (waited >= pause) {
            decode_key_pause(decoder, waited);
            return false;
        }
        const int ready = wait_for_input(terminal_fd(), pause - waited);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return true;  // a byte, or an error the read reports
    }
}


// The next key code. With only_while_bytes_wait, false once what was read
// gave no code (a report, the marks of a paste) and no byte waits.
bool next_key_code(int& code, bool only_while_bytes_wait) {
    for (bool read_one = false;;) {
        if (take_key_code(decoder, code)) return true;
        if (pause_that_matters_ms(decoder) > 0) {
            if (!byte_before_pause()) continue;
        } else if (only_while_bytes_wait && read_one && wait_for_input(terminal_fd(), 0) <= 0) {
            return false;
        }
        const ssize_t got = read_into_decoder(read_waiting, terminal_fd(), bytes_a_read_may_take(decoder));
        if (got == 0) end_on_lost_keyboard("入力が終わりました");
        if (got < 0) end_on_lost_keyboard(error_reason(errno));
        read_one = true;
    }
}

}  // namespace

int read_key() {
    int code = 0;
    next_key_code(code, false);
    return code;
}

bool take_typed_key(int& code) { return next_key_code(code, true); }

bool key_waits_in_decoder() { return !decoder.codes.empty() || escape_pending(decoder); }
