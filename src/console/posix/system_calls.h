// The one seam every interruptible system call of the console goes through:
// a call that a signal interrupted (EINTR) is simply made again.
#pragma once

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
