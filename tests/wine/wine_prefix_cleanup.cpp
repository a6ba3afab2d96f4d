// When the Wine tests end, whatever is left running in the build's Wine
// prefix is ended with it. A test that fails half-way can leave a Windows
// program there for good (a command started through cmd.exe, whose caller a
// late Ctrl+C ended, waits on), and it keeps the prefix's server alive: the
// next build, which waits for that server to end, would wait forever.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_environment.h"

namespace {

struct wine_prefix_cleanup : testing::Environment {
    void TearDown() override {
        // Run case by case under ctest, the other cases may still be using the
        // prefix; a test of its own ends the server after all of them.
        if (std::getenv("NETOMIRU_WINE_PREFIX_SHARED") != nullptr) return;
        std::vector<std::string> settings = test_environment();
        settings.push_back(std::string("WINEPREFIX=") + NETOMIRU_WINEPREFIX);
        std::vector<char*> environment;
        environment.reserve(settings.size() + 1);
        for (std::string& setting : settings) environment.push_back(setting.data());
        environment.push_back(nullptr);
        std::string program = NETOMIRU_WINESERVER;
        std::string kill_option = "-k";
        char* arguments[] = {program.data(), kill_option.data(), nullptr};
        pid_t server_killer = 0;
        if (posix_spawn(&server_killer, program.c_str(), nullptr, nullptr, arguments, environment.data()) == 0) {
            int status = 0;
            waitpid(server_killer, &status, 0);  // status 1 when no server ran: nothing was left
        }
    }
};

[[maybe_unused]] testing::Environment* const cleanup = testing::AddGlobalTestEnvironment(new wine_prefix_cleanup);

}  // namespace
