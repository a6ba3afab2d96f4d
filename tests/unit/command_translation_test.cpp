// The built-in interpreter's translation: every command line the program sends,
// the native programs it becomes, the choice among them and the lines shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/posix/pure/command_translation.h"
#include "support/program_menus.h"

namespace {

using alternatives = std::vector<command_steps>;

struct translation_case {
    const char* line;
    alternatives expected;
};

// Two tests read this table: one compares the translations, the other looks for a row for each
// line the menus run. A new menu command therefore needs a row here as well as a translation.
const translation_case translation_cases[] = {
    {"ping 127.0.0.1", {{{"ping", "-c", "4", "-n", "127.0.0.1"}}}},
    {"ping -a 127.0.0.1", {{{"getent", "hosts", "127.0.0.1"}, {"ping", "-c", "4", "-n", "127.0.0.1"}}}},
    {"tracert host.example", {{{"traceroute", "host.example"}}, {{"tracepath", "host.example"}}}},
    {"tracert -d ::1", {{{"traceroute", "-n", "::1"}}, {{"tracepath", "-n", "::1"}}}},
    {"nslookup www.example.com",
     {{{"nslookup", "www.example.com"}}, {{"host", "www.example.com"}}, {{"getent", "ahosts", "www.example.com"}}}},
    {"ipconfig", {{{"ip", "-brief", "address", "show"}, {"ip", "route", "show", "default"}}, {{"ifconfig"}}}},
    {"ipconfig/all",
     {{{"hostname"}, {"ip", "address", "show"}, {"ip", "route", "show"}, {"resolvectl", "dns"}},
      {{"hostname"}, {"ip", "address", "show"}, {"ip", "route", "show"}, {"grep", "^nameserver", "/etc/resolv.conf"}},
      {{"ifconfig", "-a"}}}},
    {"netstat", {{{"ss", "-t"}}, {{"netstat", "-t"}}}},
    {"netstat -a", {{{"ss", "-tua"}}, {{"netstat", "-tua"}}}},
    {"netstat -e", {{{"ip", "-s", "link"}}, {{"netstat", "-i"}}}},
    {"netstat -p tcp", {{{"ss", "-t"}}, {{"netstat", "-t"}}}},
    {"netstat -p udp", {{{"ss", "-u"}}, {{"netstat", "-u"}}}},
    {"netstat -r", {{{"ip", "route", "show"}, {"ip", "-6", "route", "show"}}, {{"netstat", "-rn"}}, {{"route", "-n"}}}},
    // The address is one argument whatever it holds: no word of it is split off or expanded.
    {"ping a;b$(x)*", {{{"ping", "-c", "4", "-n", "a;b$(x)*"}}}},
    {"nslookup %s", {{{"nslookup", "%s"}}, {{"host", "%s"}}, {{"getent", "ahosts", "%s"}}}},
};

TEST(CommandTranslation, EveryCommandLineOfTheProgramBecomesItsNativePrograms) {
    for (const translation_case& test : translation_cases) {
        SCOPED_TRACE(test.line);
        std::optional<command_translation> translation = translate_command_line(test.line);
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(translation.has_value());
        // Vector equality also compares order, which matters because the first alternative that
        // can run is the one chosen.
        EXPECT_EQ(translation->alternatives, test.expected);
    }
}

// Extraction skips runs of white space, so no empty words come out and a blank line gives an empty
// list.
std::vector<std::string> words_of(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Whether a case's line is a menu's command line, any one word standing for the typed address.
bool is_case_of(const std::string& case_line, const std::string& menu_line, const std::string& placeholder) {
    const std::vector<std::string> case_words = words_of(case_line);
    const std::vector<std::string> menu_words = words_of(menu_line);
    if (case_words.size() != menu_words.size()) return false;
    for (std::size_t i = 0; i < case_words.size(); ++i)
        if (menu_words[i] != placeholder && menu_words[i] != case_words[i]) return false;
    return true;
}

// The table above against the program: every command line its menus run (walked
// through the scripted console) has a row, so that a new screen's line is checked too.
TEST(CommandTranslation, EveryCommandLineTheMenusRunHasACase) {
    const std::string placeholder = "ADDRESS";
    const std::vector<std::string> lines = walk_program_menus(placeholder).command_lines;
    // With no lines the loop below would pass without checking anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // The placeholder is a wildcard on the menu's side only: "tracert -d ADDRESS" matches the
        // row "tracert -d ::1" because the first two words are equal and the third is skipped.
        const bool has_case = std::any_of(std::begin(translation_cases), std::end(translation_cases),
                                          [&](const translation_case& test) { return is_case_of(test.line, line, placeholder); });
        EXPECT_TRUE(has_case) << "tests/unit/command_translation_test.cpp: translation_cases has no row for \""
                              << line << "\", a command line of the menus (" << placeholder
                              << " standing for any address)";
    }
}

TEST(CommandTranslation, LinesOutsideTheTableAndOptionLikeAddressesAreNotTranslated) {
    // Matching is exact in case, in word count and in spacing inside a word: "ipconfig/all" is
    // translated but "ipconfig /all" is two words and is not. A word starting with a hyphen is
    // refused where an address belongs, as in "ping -a -c".
    const char* const refused[] = {
        "",           "cls",        "ping",          "ping a b",          "ping -a",       "ping -a a b",
        "ping -c",    "ping -a -c", "tracert -d -x", "nslookup -debug",   "PING 127.0.0.1", "ipconfig /all",
        "netstat -s", "netstat -p", "netstat -p icmp", "netstat -r extra", "rm -rf /",      "tracert",
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(translate_command_line(line).has_value());
    }
}

TEST(CommandTranslation, WordsMaySeparateByAnyWhiteSpace) {
    std::optional<command_translation> translation = translate_command_line("  ping\t-a  127.0.0.1\n");
    ASSERT_TRUE(translation.has_value());
    // The last step of the first alternative is ping itself; the -a does not reach it, since it
    // became the getent step before it.
    EXPECT_EQ(translation->alternatives.front().back(), (program_arguments{"ping", "-c", "4", "-n", "127.0.0.1"}));
}

// Builds a lookup that answers from a fixed set, so the results don't depend on what the machine
// has installed. The set is moved into the lambda, which owns it and can outlive this call.
program_lookup found_among(std::set<std::string> programs) {
    return [programs = std::move(programs)](const std::string& program) { return programs.contains(program); };
}

TEST(CommandTranslation, TheFirstAlternativeWhoseProgramsAreAllFoundRuns) {
    // The expected choice is identified by the program of its first step, which is enough to tell
    // apart the alternatives that can win in these cases.
    struct choice_case {
        const char* line;
        std::set<std::string> installed;
        const char* first_program;  // nullptr: nothing can run
    };
    // In the second "ipconfig/all" case hostname is missing, which rules out both alternatives
    // that start with it and leaves ifconfig. "ping -a" with only ping installed gives nothing:
    // the getent step is not dropped to make it run.
    const choice_case cases[] = {
        {"tracert 127.0.0.1", {"traceroute", "tracepath"}, "traceroute"},
        {"tracert 127.0.0.1", {"tracepath"}, "tracepath"},
        {"tracert 127.0.0.1", {}, nullptr},
        {"nslookup h", {"getent"}, "getent"},
        // One missing program rules out its whole alternative.
        {"ipconfig/all", {"hostname", "ip", "grep"}, "hostname"},
        {"ipconfig/all", {"ip", "grep", "resolvectl", "ifconfig"}, "ifconfig"},
        {"netstat -r", {"route"}, "route"},
        {"ping -a 127.0.0.1", {"ping"}, nullptr},
    };
    for (const choice_case& test : cases) {
        SCOPED_TRACE(test.line);
        std::optional<command_translation> translation = translate_command_line(test.line);
        ASSERT_TRUE(translation.has_value());
        const command_steps* chosen = first_available(*translation, found_among(test.installed));
        if (test.first_program == nullptr) {
            EXPECT_EQ(chosen, nullptr);
            // Nothing was chosen, so the checks below, which dereference the pointer, must be
            // skipped.
            continue;
        }
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->front().front(), test.first_program);
        // Looks at each step, since a first program that is present says nothing about the later
        // ones.
        for (const program_arguments& step : *chosen) EXPECT_TRUE(test.installed.contains(step.front()));
    }
    // With resolvectl present its name servers are shown; without it, those of resolv.conf.
    auto all = translate_command_line("ipconfig/all");
    // Both alternatives start with hostname, so only the last step shows which one was taken.
    EXPECT_EQ(first_available(*all, found_among({"hostname", "ip", "grep", "resolvectl"}))->back().front(), "resolvectl");
    EXPECT_EQ(first_available(*all, found_among({"hostname", "ip", "grep"}))->back().front(), "grep");
}

TEST(CommandTranslation, ShownLinesNameTheProgramsAndThePackages) {
    EXPECT_EQ(shown_program_line({"ping", "-c", "4", "-n", "127.0.0.1"}), "> ping -c 4 -n 127.0.0.1");

    auto tracert = translate_command_line("tracert -d 127.0.0.1");
    // The message quotes just the command's first word, without "-d" or the address, and names the
    // missing programs in the order of the alternatives.
    EXPECT_EQ(missing_tool_line(*tracert, found_among({})),
              "「tracert」を実行できません: traceroute, tracepath が見つかりません"
              "（Debian のパッケージ: traceroute または iputils-tracepath）");
    // Only the programs really missing are named, each once.
    auto all = translate_command_line("ipconfig/all");
    // Each alternative lacks one program here: resolvectl in the first, grep in the second and
    // ifconfig in the third. The hostname and ip programs are found and stay out of the message.
    EXPECT_EQ(missing_tool_line(*all, found_among({"hostname", "ip"})),
              "「ipconfig/all」を実行できません: resolvectl, grep, ifconfig が見つかりません"
              "（Debian のパッケージ: iproute2 または net-tools）");
    EXPECT_EQ(missing_tool_line(*translate_command_line("ping ::1"), found_among({})),
              "「ping」を実行できません: ping が見つかりません（Debian のパッケージ: iputils-ping）");
    EXPECT_EQ(missing_tool_line(*translate_command_line("nslookup h"), found_among({})),
              "「nslookup」を実行できません: nslookup, host, getent が見つかりません"
              "（Debian のパッケージ: bind9-dnsutils）");

    // Unlike the missing-tool message, this one quotes the whole line with its options.
    EXPECT_EQ(unknown_command_line("arp -a"), "「arp -a」は実行できるコマンドではありません");
}

}  // namespace
