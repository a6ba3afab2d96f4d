#include "test_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

std::vector<std::string> test_environment(const std::string& lang) {
    std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "TERM=xterm"};
    if (!lang.empty()) environment.push_back("LANG=" + lang);
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

std::string fresh_file_path(const std::string& name) {
    static std::atomic<int> counter{0};
    std::string path = testing::TempDir() + "netomiru_" + std::to_string(getpid()) + "_" +
                       std::to_string(counter++) + "_" + name;
    unlink(path.c_str());
    return path;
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
