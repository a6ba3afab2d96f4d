// The one seam every interruptible system call of the console goes through:
// a call that a signal interrupted (EINTR) is simply made again, and a
// descriptor left non-blocking by whoever started the program (EAGAIN) is
// waited for with poll: no byte is dropped, and EAGAIN is never the end.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

template <typename Call>
auto retry_on_interrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// Writes all of data to fd. Returns false when the descriptor refuses it.
bool write_all(int fd, std::string_view data);

// Reads at most count bytes from fd, waiting for them even when fd does not
// wait itself. What read returns: 0 at the end, -1 on an error.
ssize_t read_waiting(int fd, void* buffer, std::size_t count);
