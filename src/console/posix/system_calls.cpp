#include "console/posix/system_calls.h"

#include <unistd.h>

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = retry_on_interrupt([&] { return ::write(fd, data.data(), data.size()); });
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
