// The built-in interpreter's network command lines with stand-in tools: a
// directory made by the test is the whole PATH, and each stand-in prints the
// words it was given. Standard output goes to a file, which the stand-ins
// share, so the shown lines and the tools' output come back in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "console/posix/builtin_interpreter.h"
#include "console/posix/native_tools.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

class NativeTools : public testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("PATH")) saved_path = path;
        // The members are constructed before SetUp, so the directory's path is ready here.
        setenv("PATH", tools.path.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", saved_path.c_str(), 1); }

    // Runs the line through the built-in interpreter; returns what it wrote.
    std::string run(const std::string& command_line) {
        const std::string output_path = fresh_file_path("output");
        const int output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The duplicate keeps the real standard output reachable while descriptor 1 names the
        // file. Tools started meanwhile inherit descriptor 1, which is how their output lands in
        // the same file.
        const int saved_stdout = dup(STDOUT_FILENO);
        dup2(output, STDOUT_FILENO);
        close(output);
        status = run_builtin_command(command_line);
        dup2(saved_stdout, STDOUT_FILENO);
        close(saved_stdout);
        std::ifstream file(output_path);
        // Stream buffer iterators skip no white space, so the text comes back byte for byte,
        // newlines included.
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    stand_in_directory tools;
    std::string saved_path;
    int status = -1;
};

TEST_F(NativeTools, TheFirstAlternativeWhoseToolsAreOnPathRuns) {
    struct fallback_case {
        std::set<std::string> tools;
        const char* line;
        const char* expected;
    };
    const fallback_case cases[] = {
        {{"traceroute", "tracepath"}, "tracert -d 127.0.0.1", "> traceroute -n 127.0.0.1\ntraceroute [-n] [127.0.0.1]\n"},
        {{"tracepath"}, "tracert -d 127.0.0.1", "> tracepath -n 127.0.0.1\ntracepath [-n] [127.0.0.1]\n"},
        {{"nslookup", "host", "getent"}, "nslookup localhost", "> nslookup localhost\nnslookup [localhost]\n"},
        {{"host", "getent"}, "nslookup localhost", "> host localhost\nhost [localhost]\n"},
        {{"getent"}, "nslookup localhost", "> getent ahosts localhost\ngetent [ahosts] [localhost]\n"},
        {{"getent", "ping"},
         "ping -a 127.0.0.1",
         "> getent hosts 127.0.0.1\ngetent [hosts] [127.0.0.1]\n"
         "> ping -c 4 -n 127.0.0.1\nping [-c] [4] [-n] [127.0.0.1]\n"},
        {{"hostname", "ip", "grep", "ifconfig"},
         "ipconfig/all",
         "> hostname\nhostname\n> ip address show\nip [address] [show]\n> ip route show\nip [route] [show]\n"
         "> grep ^nameserver /etc/resolv.conf\ngrep [^nameserver] [/etc/resolv.conf]\n"},
        {{"ip", "netstat", "route"},
         "netstat -r",
         "> ip route show\nip [route] [show]\n> ip -6 route show\nip [-6] [route] [show]\n"},
        {{"netstat", "route"}, "netstat -r", "> netstat -rn\nnetstat [-rn]\n"},
        {{"route"}, "netstat -r", "> route -n\nroute [-n]\n"},
    };
    for (const fallback_case& test : cases) {
        SCOPED_TRACE(test.line);
        for (const std::string& tool : test.tools) add_tool(tools, tool);
        EXPECT_EQ(run(test.line), test.expected);
        EXPECT_EQ(status, 0);
        // The next case must find only its own tools: a traceroute left from the first case would
        // run in the second, which expects tracepath.
        for (const std::string& tool : test.tools) std::filesystem::remove(tools.path + "/" + tool);
    }
}

TEST_F(NativeTools, TheAddressIsOneArgumentAndNeverAnOption) {
    // All the tools are present, so the refusals below come from the arguments and not from a
    // missing tool.
    for (const char* tool : {"nslookup", "ping", "getent", "traceroute"}) add_tool(tools, tool);
    // No shell sees the address: its characters reach the tool as they are, in one word.
    EXPECT_EQ(run("nslookup a;b|c*$(id)`id`"), "> nslookup a;b|c*$(id)`id`\nnslookup [a;b|c*$(id)`id`]\n");
    // In each line a word starting with a dash stands where the address belongs. In "ping -a -c"
    // the -a is an accepted option and -c is the refused address.
    for (const char* line : {"nslookup -debug", "ping -a -c", "ping -f", "tracert -d -I"}) {
        SCOPED_TRACE(line);
        // The message is the entire output: without a "> " line, no tool was started.
        EXPECT_EQ(run(line), std::string("「") + line + "」は実行できるコマンドではありません\n");
        EXPECT_EQ(status, status_not_found);
    }
}

TEST_F(NativeTools, NoToolFoundGivesOneLineAndStatus127) {
    // Neither a file that may not be executed nor a directory counts as the tool.
    add_tool(tools, "traceroute", recording_tool,
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_directory(tools.path + "/tracepath");
    // The message names both alternatives in the order they are tried.
    EXPECT_EQ(run("tracert 127.0.0.1"),
              "「tracert」を実行できません: traceroute, tracepath が見つかりません"
              "（Debian のパッケージ: traceroute または iputils-tracepath）\n");
    EXPECT_EQ(status, status_not_found);
    EXPECT_EQ(run("ping 127.0.0.1"),
              "「ping」を実行できません: ping が見つかりません（Debian のパッケージ: iputils-ping）\n");
    EXPECT_EQ(status, status_not_found);
}

TEST_F(NativeTools, TheStatusIsThatOfTheLastToolRun) {
    // This ip exits with 5 when its first word is -brief and with 3 otherwise, so a result of 3
    // cannot be the status of a -brief step.
    add_tool(tools, "ip", "#!/bin/sh\n[ \"$1\" = -brief ] && exit 5\nexit 3\n");
    run("ipconfig");
    EXPECT_EQ(status, 3);
    // The script kills its own shell, so there is no exit status to pass on; SIGTERM is 15, which
    // gives 143.
    add_tool(tools, "ss", "#!/bin/sh\nkill -TERM $$\n");
    run("netstat");
    EXPECT_EQ(status, 128 + SIGTERM);
}

TEST_F(NativeTools, AToolFoundThatCannotStartGivesItsReasonAndStatus126) {
    // The file is found and executable, but the interpreter in its first line does not exist. The
    // system then reports ENOENT, so the message speaks of a missing file although ss itself is
    // there.
    add_tool(tools, "ss", "#!/nonexistent/interpreter\n");
    EXPECT_EQ(run("netstat -a"), "> ss -tua\n「ss」を起動できません: No such file or directory\n");
    EXPECT_EQ(status, status_not_startable);
}

}  // namespace
