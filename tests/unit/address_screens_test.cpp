// PING, TRACERT and NSLOOKUP: the address prompt, its check, and the runs it starts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screens/screens.h"
#include "support/addresses.h"
#include "support/case_names.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"
#include "support/scripted_console.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

const std::string host_prompt = "目的のサーバーアドレスを入力してください。（例:www.example.com)\nアドレス:";
const std::string ip_prompt = "解決したいサーバーIPアドレスを入力してください。（例:192.0.2.1)\nIP:";
// Differs from host_prompt in having no full stop before the bracket, so one cannot stand in for
// the other.
const std::string route_by_ip_prompt = "目的のサーバーアドレスを入力してください（例:www.example.com)\nアドレス:";
const std::string lookup_prompt =
    "目的のサーバーアドレスを入力してください。\n(正引きの例:www.example.com)\n(逆引きの例:192.0.2.1)\nアドレス:";
const std::string input_error = "入力エラー\n";

// One menu entry that asks for an address. entry counts from 0 and is also the number of presses
// of the down key that reach it; menu gives the expected text with the marker on a given entry.
struct row_case {
    const char* name;
    void (*screen)();
    std::string (*menu)(int marked);
    int entry;
    std::string prompt;
    std::string command_prefix;
    // The most characters an address may have here: 127 less the length of command_prefix, so 127
    // - 5 = 122 for "ping ".
    std::size_t longest;
    bool clears_before_run;
};

// P1 is the one row whose screen is not cleared between the prompt and the run, so its prompt and
// output are expected as a single screen.
const row_case rows[] = {
    {"P0", ping_screen, ping_menu_screen, 0, host_prompt, "ping ", 122, true},
    {"P1", ping_screen, ping_menu_screen, 1, ip_prompt, "ping -a ", 119, false},
    {"T0", tracert_screen, tracert_menu_screen, 0, host_prompt, "tracert ", 119, true},
    {"T1", tracert_screen, tracert_menu_screen, 1, route_by_ip_prompt, "tracert -d ", 116, true},
    {"N0", nslookup_screen, nslookup_menu_screen, 0, lookup_prompt, "nslookup ", 118, true},
};

// Every kind of character an address may hold.
constexpr std::string_view address_characters = "loopback-1.test_2:";

// Runs the row's entry once: the address typed at the prompt, any key at the pause, then "q".
void run_entry_once(const row_case& row, const std::string& typed) {
    // Keys and text are separate scripts: the keys serve the menu and the pause, the text serves
    // the prompt. For entry 1 the keys are down, enter to open the entry, enter to end the pause,
    // and q to leave the menu.
    start_script(keys({repeated(press_down, row.entry), press_enter, press_enter, press_q}), typed);
    row.screen();
}

// The menus drawn while the marker walks down to the row's entry.
std::vector<std::string> menus_down_to(const row_case& row) {
    std::vector<std::string> drawn;
    // The bound is inclusive because the menu is drawn once before any key and once more after
    // each press: entry 1 gives the menus marked 0 and 1.
    for (int i = 0; i <= row.entry; ++i) drawn.push_back(row.menu(i));
    return drawn;
}

// Carries no state of its own; it only ties the row_case parameter to the tests below.
class AddressRow : public testing::TestWithParam<row_case> {};

// Expected for P0: the menu, the prompt with the address, the run with its report and pause, and
// the menu again. For P1: the menus marked 0 and 1, the prompt and run together, and the menu
// marked 1.
TEST_P(AddressRow, AcceptedAddressRunsAndIsReported) {
    const row_case& row = GetParam();
    run_entry_once(row, "127.0.0.1\n");
    const std::string command = row.command_prefix + "127.0.0.1";
    const std::string run = run_mark(command) + report_text(command) + pause_text();

    std::vector<std::string> expected = menus_down_to(row);
    if (row.clears_before_run) {
        expected.push_back(row.prompt + "127.0.0.1\n");
        expected.push_back(run);
    } else {
        // The prompt and the typed address stay above the command's output.
        expected.push_back(row.prompt + "127.0.0.1\n" + run);
    }
    // After the pause the marker is still on the entry that was used, not back at the top.
    expected.push_back(row.menu(row.entry));
    EXPECT_PRED_FORMAT2(same_text, screens(), expected);
    EXPECT_EQ(commands_run(), std::vector<std::string>{command});
    // No key left over shows that the pause and the menu each took the key meant for them.
    EXPECT_EQ(keys_left(), 0u);
}

TEST_P(AddressRow, LongestAddressRunsAndOneMoreCharacterIsRefused) {
    const row_case& row = GetParam();
    const std::string longest = address_of_length(row.longest, address_characters);
    run_entry_once(row, longest + "\n");
    EXPECT_EQ(commands_run(), std::vector<std::string>{row.command_prefix + longest});
    // Ties the table to the limit on the whole command line: whatever the prefix, prefix and
    // longest address make 127 characters. A row with a wrong longest fails here.
    EXPECT_EQ((row.command_prefix + longest).size(), 127u);

    // One character more makes a command of 128. The checks after this run rely on start_script
    // beginning a new record, without the command of the run before.
    const std::string too_long = address_of_length(row.longest + 1, address_characters);
    run_entry_once(row, too_long + "\n");
    EXPECT_TRUE(commands_run().empty());
    // No clear and no command: the prompt and the address stay above the error.
    std::vector<std::string> expected = menus_down_to(row);
    expected.push_back(row.prompt + too_long + "\n" + input_error + pause_text());
    expected.push_back(row.menu(row.entry));
    EXPECT_PRED_FORMAT2(same_text, screens(), expected);
    EXPECT_EQ(keys_left(), 0u);
}

TEST_P(AddressRow, EndOfInputIsRefusedWithoutRunningAnything) {
    const row_case& row = GetParam();
    run_entry_once(row, "");
    std::vector<std::string> expected = menus_down_to(row);
    // With no typed line there is no echoed line break either, so the error follows directly on
    // the prompt's last characters.
    expected.push_back(row.prompt + input_error + pause_text());
    expected.push_back(row.menu(row.entry));
    EXPECT_PRED_FORMAT2(same_text, screens(), expected);
    EXPECT_TRUE(commands_run().empty());
    EXPECT_EQ(keys_left(), 0u);
}

// A row added to the table gets all three AddressRow tests without further code.
INSTANTIATE_TEST_SUITE_P(Rows, AddressRow, testing::ValuesIn(rows),
                         by_case_name());

// The refused list mixes characters special to a Unix shell or to the Windows command interpreter,
// words starting with a dash or slash that a command could take for options, and bytes outside
// ASCII.
TEST(AddressPrompt, NothingOutsideTheAcceptedCharactersReachesTheInterpreter) {
    const char* const refused[] = {
        "a;b", "a|b", "a&b", "a&&b", "$(id)", "`id`", "a>b", "a<b", "a^b", "%PATH%", "!x!",
        "'a'", "\"a\"", "a*", "a?", "~", "#", "a=b", "\\\\host", "-n", "-t", "--help",
        "\xef\xbd\x81", "caf\xc3\xa9", "\xe3\x80\x80", "/?",
    };
    for (const char* address : refused) {
        run_entry_once(rows[0], std::string(address) + "\n");
        EXPECT_TRUE(commands_run().empty()) << address;
        // Besides no command having run, the address must be echoed with the error right behind
        // it, which shows that the prompt was reached and did the refusing.
        EXPECT_NE(transcript().find(std::string(address) + "\n" + input_error), std::string::npos) << address;
    }
    // The counterpart, so that a check refusing everything cannot pass: a colon or underscore may
    // come first, and a dash is accepted inside an address although "-n" is refused.
    for (const char* address : {"::1", "fe80::1", "localhost", "_a-b.c"}) {
        run_entry_once(rows[0], std::string(address) + "\n");
        EXPECT_EQ(commands_run(), std::vector<std::string>{std::string("ping ") + address}) << address;
    }
}

TEST(AddressPrompt, QIsAnAddressNotAWayBack) {
    // Enter opens the prompt, where the typed "q" becomes the address; the first q key then ends
    // the pause and the second leaves the menu.
    start_script(keys({press_enter, press_q, press_q}), "q\n");
    ping_screen();
    EXPECT_EQ(commands_run(), std::vector<std::string>{"ping q"});
    EXPECT_PRED_FORMAT2(same_text, screens().back(), ping_menu_screen(0));
    EXPECT_EQ(keys_left(), 0u);
}

TEST(AddressPrompt, BlankLinesKeepThePromptWaitingWithoutRepeatingIt) {
    start_script(keys({press_enter, press_enter, press_q}), "\n   \n\t\n127.0.0.1\n");
    ping_screen();
    ASSERT_GE(screens().size(), 2u);
    // The three blank lines are echoed as typed, but the prompt's text stands only once, before
    // them.
    EXPECT_PRED_FORMAT2(same_text, screens()[1], host_prompt + "\n   \n\t\n127.0.0.1\n");
    EXPECT_EQ(commands_run(), std::vector<std::string>{"ping 127.0.0.1"});
}

struct rest_of_line_case {
    const char* name;
    int entry;
    std::string typed;
    std::vector<std::string> commands;
};

class RestOfLine : public testing::TestWithParam<rest_of_line_case> {};

TEST_P(RestOfLine, IsThrownAwayBeforeTheNextPrompt) {
    const rest_of_line_case& c = GetParam();
    // The entry is used twice; each pause ends with a key.
    start_script(keys({repeated(press_down, c.entry), press_enter, press_enter, press_enter, press_enter, press_q}),
                 c.typed);
    ping_screen();
    EXPECT_EQ(commands_run(), c.commands);
    EXPECT_EQ(keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestOfLine,
    testing::Values(rest_of_line_case{"after_a_run", 0, "127.0.0.1 second\n::1\n", {"ping 127.0.0.1", "ping ::1"}},
                    rest_of_line_case{"after_a_refusal", 0, "a;b second\n::1\n", {"ping ::1"}},
                    rest_of_line_case{"without_a_clear", 1, "127.0.0.1 -t\n::1\n", {"ping -a 127.0.0.1", "ping -a ::1"}}),
    by_case_name());

// commands lists what runs over two uses of the entry, so it holds at most two.
struct end_of_input_case {
    const char* name;
    std::string typed;
    std::vector<std::string> commands;
};

class EndOfInput : public testing::TestWithParam<end_of_input_case> {};

// Each prompt after the end of input is refused at once; the pause holds the screen, so nothing loops.
TEST_P(EndOfInput, EveryLaterPromptIsRefusedAndTheMenuComesBack) {
    const end_of_input_case& c = GetParam();
    start_script(keys({press_enter, press_enter, press_enter, press_enter, press_q}), c.typed);
    ping_screen();
    EXPECT_EQ(commands_run(), c.commands);
    // Each of the two uses ends in either a run or a refusal, so one command leaves one refusal.
    // More than two commands would wrap this unsigned subtraction.
    const std::size_t refusals = 2 - c.commands.size();
    std::size_t seen = 0;
    // The search resumes one character past each match; without the step it would find the same
    // error for ever.
    for (std::size_t at = 0; (at = transcript().find(input_error, at)) != std::string::npos; ++at) ++seen;
    EXPECT_EQ(seen, refusals);
    EXPECT_PRED_FORMAT2(same_text, screens().back(), ping_menu_screen(0));
    EXPECT_EQ(keys_left(), 0u);
}

// Ctrl-Z at the start of a line ends the input, so the address on the next line is not used.
// Behind an address it lets that address run, but ::1 on the following line is again not reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfInput,
    testing::Values(end_of_input_case{"nothing_typed", "", {}},
                    end_of_input_case{"only_blank_lines", "\n \n", {}},
                    end_of_input_case{"ctrl_z_first", "\x1a\n127.0.0.1\n", {}},
                    end_of_input_case{"after_one_address", "127.0.0.1\n", {"ping 127.0.0.1"}},
                    end_of_input_case{"ctrl_z_behind_an_address", "127.0.0.1\x1a\n::1\n", {"ping 127.0.0.1"}}),
    by_case_name());

TEST(AddressScreens, NslookupHasThreeEntriesWithTheRuleBeforeHelp) {
    // Two presses draw three menus, and q leaves without opening an entry, so no text is scripted.
    start_script(keys({press_down, press_down, press_q}));
    nslookup_screen();
    const std::vector<std::string> drawn = screens();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_PRED_FORMAT2(same_text, drawn[1], nslookup_menu_screen(1));
    // Spelled out here instead of relying on nslookup_menu_screen alone, so the rule's place is
    // checked even if that helper changes along with the menu.
    EXPECT_NE(drawn[1].find("( )指定DNS情報の表示\n" + menu_rule_line + "(*)ヘルプ\n( )戻る\n" + menu_rule_line),
              std::string::npos);
    EXPECT_PRED_FORMAT2(same_text, drawn[2], nslookup_menu_screen(2));
}

}  // namespace
