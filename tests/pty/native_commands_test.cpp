// The built program on a terminal with COMSPEC unset: the menus' command lines
// run as the real native tools, against 127.0.0.1 only. nslookup would ask the
// machine's DNS server, so it runs only as a stand-in on PATH.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pty_session.h"
#include "recording_program.h"
#include "stand_in_tools.h"
#include "support/case_names.h"
#include "test_environment.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

const std::string up = "\x1b[A";
const std::string down = "\x1b[B";
const std::string pause_prompt = "なにかキーを押してください";

std::string repeated(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

pty_options program_alone(std::vector<std::string> environment = test_environment()) {
    pty_options options = program_with(std::move(environment));
    return options;
}

// From the main menu: opens the entry main_downs below PING, then the entry
// sub_downs below the first of that screen, types the address if one is
// asked for, and waits until the run is reported.
void run_from_menus(pty_session& session, int main_downs, int sub_downs, const std::string& address,
                    const std::string& command_line) {
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    send_bytes(session, repeated(down, main_downs) + "\r" + repeated(down, sub_downs) + "\r");
    if (!address.empty()) {
        ASSERT_TRUE(wait_for_text(session, ":"));
        send_bytes(session, address + "\r");
    }
    ASSERT_TRUE(wait_for_text(session, "「" + command_line + "」を実行しました。\r\n")) << session.output;
    ASSERT_TRUE(wait_for_text(session, pause_prompt));
}

// Any key ends the pause, "q" leaves the command's screen and then the program.
void leave_program(pty_session& session) {
    send_bytes(session, " qq");
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

// What the output holds after the shown line, in this order.
void expect_in_order(const pty_session& session, const std::vector<std::string>& texts) {
    std::size_t from = 0;
    for (const std::string& text : texts) {
        std::size_t at = session.output.find(text, from);
        ASSERT_NE(at, std::string::npos) << "\"" << text << "\" in\n" << session.output.substr(from);
        from = at + text.size();
    }
}

// The lines a command prints when the test runs it itself, each as the terminal shows it.
std::vector<std::string> lines_printed_by(const char* command) {
    std::vector<std::string> lines;
    std::FILE* pipe = popen(command, "r");
    if (pipe == nullptr) return lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.back() = '\r';
        lines.push_back(line + "\n");
    }
    pclose(pipe);
    return lines;
}

struct real_run_case {
    const char* name;
    int main_downs;
    int sub_downs;
    const char* address;
    const char* command_line;
    std::vector<std::string> expected;  // in order, after the menus
    bool reverse_lookup = false;        // getent looks the address up: only the hosts file may answer
};

// Whether the hosts file alone names 127.0.0.1; otherwise the lookup would go
// on to the machine's DNS server.
bool hosts_file_names_loopback() {
    return std::system("getent -s files hosts 127.0.0.1 >/dev/null 2>&1") == 0;
}

class RealTools : public testing::TestWithParam<real_run_case> {};

TEST_P(RealTools, RunOnLoopbackAndTheProgramCarriesOn) {
    const real_run_case& c = GetParam();
    if (c.reverse_lookup && !hosts_file_names_loopback())
        GTEST_SKIP() << "/etc/hosts does not name 127.0.0.1: the reverse lookup would ask the DNS server";
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone()));
    ASSERT_NO_FATAL_FAILURE(run_from_menus(session, c.main_downs, c.sub_downs, c.address, c.command_line));
    ASSERT_NO_FATAL_FAILURE(expect_in_order(session, c.expected));
    leave_program(session);
}

INSTANTIATE_TEST_SUITE_P(
    OnLoopback, RealTools,
    testing::Values(
        // Four requests, four replies, and ping ends by itself.
        real_run_case{"ping_ends_after_four_replies", 0, 0, "127.0.0.1", "ping 127.0.0.1",
                      {"> ping -c 4 -n 127.0.0.1\r\n", "icmp_seq=1 ", "icmp_seq=2 ", "icmp_seq=3 ", "icmp_seq=4 ",
                       "4 packets transmitted, 4 received"}},
        real_run_case{"ping_a_shows_the_name_first", 0, 1, "127.0.0.1", "ping -a 127.0.0.1",
                      {"> getent hosts 127.0.0.1\r\n", "localhost", "> ping -c 4 -n 127.0.0.1\r\n", "4 received"},
                      true},
        real_run_case{"tracert_d_shows_the_one_hop", 1, 1, "127.0.0.1", "tracert -d 127.0.0.1",
                      {"> traceroute -n 127.0.0.1\r\n", "\r\n 1  127.0.0.1 "}},
        real_run_case{"ipconfig_shows_the_loopback_address", 2, 0, "", "ipconfig",
                      {"> ip -brief address show\r\n", "127.0.0.1/8", "> ip route show default\r\n"}}),
    [](const testing::TestParamInfo<real_run_case>& run_info) { return std::string(run_info.param.name); });

TEST(NetstatRoutes, AreTheRoutesIpShows) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone()));
    ASSERT_NO_FATAL_FAILURE(run_from_menus(session, 3, 4, "", "netstat -r"));
    std::vector<std::string> expected = {"> ip route show\r\n"};
    for (const std::string& line : lines_printed_by("ip route show")) expected.push_back(line);
    expected.push_back("> ip -6 route show\r\n");
    ASSERT_NO_FATAL_FAILURE(expect_in_order(session, expected));
    leave_program(session);
}

TEST(StandInTools, NslookupRunsAsFoundAndAMissingToolIsNamedBeforeTheReport) {
    stand_in_directory tools;
    add_tool(tools, "nslookup");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone(with_path(test_environment(), tools.path))));
    ASSERT_NO_FATAL_FAILURE(run_from_menus(session, 4, 0, "localhost", "nslookup localhost"));
    ASSERT_NO_FATAL_FAILURE(expect_in_order(session, {"> nslookup localhost\r\nnslookup [localhost]\r\n"}));
    // Back to the main menu (NSLOOKUP still marked), up to TRACERT, its first entry.
    send_bytes(session, " q" + repeated(up, 3) + "\r\r");
    ASSERT_TRUE(wait_for_text(session, "アドレス:"));
    send_bytes(session, "127.0.0.1\r");
    ASSERT_TRUE(wait_for_text(session,
                              "「tracert」を実行できません: traceroute, tracepath が見つかりません"
                              "（Debian のパッケージ: traceroute または iputils-tracepath）\r\n"
                              "--------------------------------------------------------------------\r\n"
                              "「tracert 127.0.0.1」を実行しました。\r\n"))
        << session.output;
    ASSERT_TRUE(wait_for_text(session, pause_prompt));
    leave_program(session);
}

// A tool that cannot start, under a Japanese locale: the C library's reason
// in Japanese, as the rest of the line, not in English.
TEST(NativeCommands, TheReasonAToolCannotStartIsInTheLocalesLanguage) {
    const locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(japanese, static_cast<locale_t>(nullptr)) << "ja_JP.UTF-8 is not installed";
    const std::string reason = strerror_l(ENOENT, japanese);
    freelocale(japanese);
    ASSERT_NE(reason, std::strerror(ENOENT)) << "the C library has no Japanese messages";
    stand_in_directory tools;
    add_tool(tools, "ip", "#!/nonexistent/interpreter\n");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone(with_path(test_environment("ja_JP.UTF-8"), tools.path))));
    ASSERT_NO_FATAL_FAILURE(run_from_menus(session, 2, 0, "", "ipconfig"));
    EXPECT_NE(session.output.find("「ip」を起動できません: " + reason + "\r\n"), std::string::npos) << session.output;
}

}  // namespace
