// IPCONFIG and NETSTAT: the prepared command lines and the TCP/UDP choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screens.h"
#include "support/case_names.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"
#include "support/scripted_console.h"
#include "support/typed_characters.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

// The entry is both the index of the menu item and the number of down presses that reach it. The
// menu function gives the expected text of the menu with the given item marked.
struct fixed_case {
    const char* name;
    void (*screen)();
    std::string (*menu)(int marked);
    int entry;
    int protocol_downs;  // -1: the entry runs its command without the protocol choice
    std::string command;
};

// NETSTAT's entry 3 has two rows, one for each protocol, as it is the entry that opens the choice.
const fixed_case fixed_entries[] = {
    {"ipconfig", ipconfig_screen, ipconfig_menu_screen, 0, -1, "ipconfig"},
    {"ipconfig_all", ipconfig_screen, ipconfig_menu_screen, 1, -1, "ipconfig/all"},
    {"netstat", netstat_screen, netstat_menu_screen, 0, -1, "netstat"},
    {"netstat_all", netstat_screen, netstat_menu_screen, 1, -1, "netstat -a"},
    {"netstat_interfaces", netstat_screen, netstat_menu_screen, 2, -1, "netstat -e"},
    {"netstat_tcp", netstat_screen, netstat_menu_screen, 3, 0, "netstat -p tcp"},
    {"netstat_udp", netstat_screen, netstat_menu_screen, 3, 1, "netstat -p udp"},
    {"netstat_routes", netstat_screen, netstat_menu_screen, 4, -1, "netstat -r"},
};

class FixedEntry : public testing::TestWithParam<fixed_case> {};

TEST_P(FixedEntry, RunsItsCommandLineAndComesBackWithTheEntryMarked) {
    const fixed_case& c = GetParam();
    const bool with_choice = c.protocol_downs >= 0;
    // The Enter before the final q ends the pause after the report. Without a protocol choice, the
    // repeat count is 0 and an empty key_press takes the place of its Enter, so one script serves
    // both kinds of entry.
    start_script(keys({repeated(press_down, c.entry), press_enter, repeated(press_down, with_choice ? c.protocol_downs : 0),
                       with_choice ? press_enter : key_press{}, press_enter, press_q}));
    c.screen();

    std::vector<std::string> expected;
    // The menu is drawn once on opening and again after each down press, so entry 3 gives four
    // screens, marked 0 to 3.
    for (int i = 0; i <= c.entry; ++i) expected.push_back(c.menu(i));
    const std::string run = run_mark(c.command) + report_text(c.command) + pause_text();
    if (with_choice) {
        // The statistics start below the protocol menu, on the same screen.
        for (int i = 0; i < c.protocol_downs; ++i) expected.push_back(protocol_menu_screen(i));
        // For UDP this makes seven screens in all: four menus, the choice on TCP, the choice on
        // UDP with the report below it, and the menu again.
        expected.push_back(protocol_menu_screen(c.protocol_downs) + run);
    } else {
        expected.push_back(run);
    }
    expected.push_back(c.menu(c.entry));
    EXPECT_PRED_FORMAT2(same_text, screens(), expected);
    EXPECT_EQ(commands_run(), std::vector<std::string>{c.command});
    // No keys left over means that the final q was read too.
    EXPECT_EQ(keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Entries, FixedEntry, testing::ValuesIn(fixed_entries),
                         by_case_name());

// Three down presses mark entry 3; the Enter that opens the choice is sent separately.
const key_press to_protocol_entry = repeated(press_down, 3);

// Screens 0 to 3 are the menu, and screen 4 is the choice as it opens. The seven keys after that
// redraw it as 5 to 11, and the report is appended to screen 11, which is why the loop stops
// before it. Up on the first item leaves TCP marked.
TEST(ProtocolChoice, OnlyEnterLeavesItAndOtherKeysOnlyRedraw) {
    start_script(keys({to_protocol_entry, press_enter, press_q, press_shift_q, press_left, press_up, {'x'}, {27}, {3},
                       press_enter, press_enter, press_q}));
    netstat_screen();
    const std::vector<std::string> drawn = screens();
    ASSERT_EQ(drawn.size(), 13u);
    for (std::size_t i = 4; i < 11; ++i) EXPECT_PRED_FORMAT2(same_text, drawn[i], protocol_menu_screen(0)) << i;
    EXPECT_PRED_FORMAT2(same_text, drawn[11],
                        protocol_menu_screen(0) + run_mark("netstat -p tcp") + report_text("netstat -p tcp") +
                            pause_text());
    EXPECT_PRED_FORMAT2(same_text, drawn[12], netstat_menu_screen(3));
    EXPECT_EQ(commands_run(), std::vector<std::string>{"netstat -p tcp"});
    EXPECT_EQ(keys_left(), 0u);
}

TEST(ProtocolChoice, AMultibyteCharacterIsOneKeyThatOnlyRedraws) {
    for (const typed_character& c : characters_with_q_bytes) {
        start_script(keys({to_protocol_entry, press_enter, c.codes, press_enter, press_enter, press_q}), "", c.encoding);
        netstat_screen();
        const std::vector<std::string> drawn = screens();
        // Four menus, the choice as opened, its one redraw with the report, and the menu again. If
        // the bytes of the character were taken as separate keys, there would be more redraws than
        // this.
        ASSERT_EQ(drawn.size(), 7u) << c.name;
        EXPECT_PRED_FORMAT2(same_text, drawn[4], protocol_menu_screen(0)) << c.name;
        EXPECT_PRED_FORMAT2(same_text, drawn[5],
                            protocol_menu_screen(0) + run_mark("netstat -p tcp") + report_text("netstat -p tcp") +
                                pause_text())
            << c.name;
        EXPECT_EQ(keys_left(), 0u) << c.name;
    }
}

TEST(ProtocolChoice, HasNoRuleBetweenItsItemsButKeepsItsFrame) {
    EXPECT_PRED_FORMAT2(same_text, protocol_menu_screen(1),
                        menu_rule_line + "TCPかUDPの選択\n" + menu_rule_line + "( )TCP\n(*)UDP\n" + menu_rule_line);
    // The second down press must stay on UDP; wrapping round to TCP would run the other command.
    start_script(keys({to_protocol_entry, press_enter, press_down, press_down, press_enter, press_enter, press_q}));
    netstat_screen();
    // The clear mark stands before the choice and none follows it, which shows that the run
    // continues on the same screen.
    EXPECT_NE(transcript().find(std::string(clear_mark) + protocol_menu_screen(1) + run_mark("netstat -p udp")),
              std::string::npos);
}

TEST(ProtocolChoice, RemembersTheProtocolWithinAVisitAndForgetsItAfterLeaving) {
    // UDP is chosen, then the choice is opened again in the same visit and taken as it opens.
    start_script(keys({to_protocol_entry, press_enter, press_down, press_enter, press_enter,  // UDP, pause
                       press_enter, press_enter, press_enter, press_q}));                   // as it opens, pause
    netstat_screen();
    EXPECT_EQ(commands_run(), (std::vector<std::string>{"netstat -p udp", "netstat -p udp"}));
    // This sequence can only come from the second opening: the first one draws the choice on TCP
    // directly after the menu and reaches UDP by a key press.
    EXPECT_NE(transcript().find(netstat_menu_screen(3) + std::string(clear_mark) + protocol_menu_screen(1) +
                                run_mark("netstat -p udp")),
              std::string::npos);

    // A new visit of NETSTAT opens the choice on TCP again.
    start_script(keys({to_protocol_entry, press_enter, press_enter, press_enter, press_q}));
    netstat_screen();
    // Only the new visit's command is listed, so start_script also begins a fresh record of
    // commands.
    EXPECT_EQ(commands_run(), std::vector<std::string>{"netstat -p tcp"});
}

}  // namespace
