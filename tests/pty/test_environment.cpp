#include "test_environment.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

pid_t run_directory_owner = 0;

// At exit, in the process that made the directory: a child that ends
// through exit() between fork and exec must not remove it under the run.
void remove_run_directory() {
    if (getpid() != run_directory_owner) return;
    std::error_code ignored;  // nothing more to do at exit if it fails
    std::filesystem::remove_all(run_directory(), ignored);
}

}  // namespace

// Never destroyed: the handler that removes the directory runs after the
// destructors of statics made later than it was registered.
const std::string& run_directory() {
    static const std::string* const directory = [] {
        const char* base = std::getenv("TMPDIR");
        auto* name = new std::string(std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                                     "/netomiru-tests.XXXXXX");
        if (mkdtemp(name->data()) == nullptr) throw std::runtime_error("cannot make a directory like " + *name);
        run_directory_owner = getpid();
        std::atexit(remove_run_directory);
        return name;
    }();
    return *directory;
}

const std::string& home_directory() {
    static const std::string directory = [] {
        std::string home = run_directory() + "/home";
        std::filesystem::create_directory(home);
        return home;
    }();
    return directory;
}

std::vector<std::string> test_environment(const std::string& lang) {
    std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "TERM=xterm", "HOME=" + home_directory()};
    if (!lang.empty()) environment.push_back("LANG=" + lang);
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

std::string fresh_file_path(const std::string& name) {
    static std::atomic<int> counter{0};
    return run_directory() + "/" + std::to_string(counter++) + "_" + name;
}

std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

termios key_mode_from(const termios& found) {
    termios modes = found;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONOCR | ONLRET);
    return modes;
}

termios tool_mode_from(const termios& found) {
    termios modes = key_mode_from(found);
    modes.c_lflag |= found.c_lflag & ISIG;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_oflag |= OPOST | ONLCR;
    return modes;
}
