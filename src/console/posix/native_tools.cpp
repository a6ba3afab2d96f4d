#include "console/posix/native_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "console/console.h"
#include "console/posix/error_reasons.h"
#include "console/posix/pure/command_translation.h"
#include "console/posix/pure/path_search.h"
#include "console/posix/spawn.h"

namespace {

// The system's default search path, which posix_spawnp uses when PATH is not set.
std::string default_search_path() {
    // With no buffer, confstr returns the size needed including the NUL, or 0 when there is no
    // value; the check for empty must therefore come before pop_back.
    std::string path(confstr(_CS_PATH, nullptr, 0), '\0');
    if (path.empty()) return "/bin:/usr/bin";
    confstr(_CS_PATH, path.data(), path.size());
    path.pop_back();  // the terminating NUL
    return path;
}

// Directories can carry execute permission too, hence the test for a regular file. AT_EACCESS
// checks with the effective user and group, as starting the program does.
bool is_executable_file(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

}  // namespace

std::string found_program_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    // Only an unset PATH takes the default; one set to nothing is searched as it stands.
    std::string search_path = path != nullptr ? std::string(path) : default_search_path();
    for (const std::string& candidate : path_candidates(program, search_path)) {
        if (is_executable_file(candidate)) return candidate;
    }
    return {};
}

bool program_found(const std::string& program) { return !found_program_path(program).empty(); }

int run_native_tools(const std::string& command_line) {
    std::optional<command_translation> translation = translate_command_line(command_line);
    if (!translation) {
        write_line(unknown_command_line(command_line).c_str());
        return status_not_found;
    }
    const command_steps* steps = first_available(*translation, program_found);
    if (steps == nullptr) {
        write_line(missing_tool_line(*translation, program_found).c_str());
        return status_not_found;
    }
    int status = 0;
    for (const program_arguments& arguments : *steps) {
        write_line(shown_program_line(arguments).c_str());
        const spawn_result result = spawn_and_wait(arguments);
        const std::string program = "「" + arguments.front() + "」";
        switch (result.outcome) {
        case spawn_outcome::ended:
            status = result.status;
            break;
        case spawn_outcome::status_lost:
            // It ran and its output is on the screen; only how it ended is unknown.
            write_line((program + "の終了状態が分かりません: " + error_reason(result.error)).c_str());
            status = status_unknown;
            break;
        case spawn_outcome::not_started:
            // Found a moment ago, yet not startable: not executable after all, or a bad script.
            write_line((program + "を起動できません: " + error_reason(result.error)).c_str());
            return status_not_startable;
        }
    }
    return status;
}
