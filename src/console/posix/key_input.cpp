#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/posix/system_calls.h"
#include "console/posix/terminal.h"
#include "console/posix/text_output.h"

namespace {

key_decoder decoder;  // holds the second code of a key, and the bytes of an unfinished sequence

// A keyboard that can no longer be read gives no key at all: the menus would
// redraw without end, so the program ends instead.
[[noreturn]] void end_on_lost_keyboard(const std::string& reason) {
    restore_terminal();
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
        pollfd terminal{terminal_fd(), POLLIN, 0};
        const int ready = ::poll(&terminal, 1, escape_timeout_ms - static_cast<int>(waited.count()));
        if (ready > 0 || (ready < 0 && errno != EINTR)) return;  // a byte, or an error the read reports
    }
}

}  // namespace

int read_key() {
    for (int code;;) {
        if (take_key_code(decoder, code)) return code;
        if (escape_pending(decoder)) {
            wait_after_escape();
            if (take_key_code(decoder, code)) return code;
        }
        unsigned char byte = 0;
        const ssize_t got = retry_on_interrupt([&] { return ::read(terminal_fd(), &byte, 1); });
        if (got == 0) end_on_lost_keyboard("入力が終わりました");
        if (got < 0) end_on_lost_keyboard(std::strerror(errno));
        decode_key_byte(decoder, byte);
    }
}
