#include "console/posix/builtin_interpreter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/posix/spawn.h"
#include "console/posix/system_calls.h"
#include "console/posix/text_output.h"
#include "console/token_reader.h"

namespace {

// Cursor home, clear the screen, clear the scrollback.
constexpr const char* clear_sequence = "\x1b[H\x1b[2J\x1b[3J";

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        if (is_token_space(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !is_token_space(line[end])) ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

int run_builtin_command(const std::string& command_line) {
    if (command_line == "cls") {
        write_all(STDOUT_FILENO, clear_sequence);
        return 0;
    }
    const std::vector<std::string> words = words_of(command_line);
    if (words.empty()) return 0;
    const int status = spawn_and_wait(words);
    if (status == -1) {
        const std::string reason = std::strerror(errno);
        write_out(STDERR_FILENO, "netomiru: 「" + words[0] + "」を実行できません: " + reason + "\n");
    }
    return status;
}
