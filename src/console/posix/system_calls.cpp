#include "console/posix/system_calls.h"

#include <poll.h>
#include <unistd.h>

namespace {

// After EAGAIN: until fd is ready for events (or reports an error, which the
// next call meets).
void wait_until_ready(int fd, short events) {
    pollfd ready{fd, events, 0};
    retry_on_interrupt([&] { return ::poll(&ready, 1, -1); });
}

bool would_block() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = retry_on_interrupt([&] { return ::write(fd, data.data(), data.size()); });
        if (written < 0 && would_block()) {
            wait_until_ready(fd, POLLOUT);
            continue;
        }
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

ssize_t read_waiting(int fd, void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t got = retry_on_interrupt([&] { return ::read(fd, buffer, count); });
        if (got >= 0 || !would_block()) return got;
        wait_until_ready(fd, POLLIN);
    }
}
