// The help menu and the help pages, shared with the command screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "screens/screens.h"
#include "support/case_names.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"
#include "support/scripted_console.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

// For entry N the script presses Down N times, Enter to open the page, Enter to close it and q to
// leave. The menu is drawn once per cursor position, then the page, then the menu again, so N + 3
// screens in all. Entry 2 gives menus at indexes 0 to 2, the page at 3 and the menu at 4.
TEST(HelpMenu, EachEntryShowsThePageOfTheCommandItNames) {
    // The order must match the menu's entries, because the loop index serves both as the number of
    // Down presses and as the index here.
    const std::vector<std::string>* const pages_in_menu_order[] = {
        &ping_help_pieces, &tracert_help_pieces, &ipconfig_help_pieces, &netstat_help_pieces, &nslookup_help_pieces,
    };
    for (int entry = 0; entry < 5; ++entry) {
        SCOPED_TRACE(entry);
        start_script(keys({repeated(press_down, entry), press_enter, press_enter, press_q}));
        help_menu();
        const std::vector<std::string> drawn = screens();
        // A fatal check, since the lines below index into the drawn screens and would run past the
        // end if fewer came.
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(entry) + 3);
        for (int i = 0; i <= entry; ++i) {
            EXPECT_PRED_FORMAT2(same_text, drawn[static_cast<std::size_t>(i)], help_menu_screen(i));
        }
        EXPECT_PRED_FORMAT2(same_text, drawn[static_cast<std::size_t>(entry) + 1],
                            page_screen(*pages_in_menu_order[entry]));
        // Closing the page must bring the menu back with the cursor on the same entry, not at the
        // top.
        EXPECT_PRED_FORMAT2(same_text, drawn.back(), help_menu_screen(entry));
        EXPECT_TRUE(commands_run().empty());
        EXPECT_EQ(keys_left(), 0u);
    }
}

// Five Down presses pass the five commands and land on the entry at index 5.
TEST(HelpMenu, RuleStandsBeforeBackAndBackLeaves) {
    start_script(keys({repeated(press_down, 5), press_enter, press_q}));
    help_menu();
    EXPECT_PRED_FORMAT2(same_text, screens().back(), help_menu_screen(5));
    EXPECT_NE(screens().back().find("( )NSLOOKUP\n" + menu_rule_line + "(*)戻る\n"), std::string::npos);
    // The q must stay unread: Enter on that entry already ends the menu. If the menu kept running
    // it would consume the q and leave 0 keys.
    EXPECT_EQ(keys_left(), 1u);
}

struct screen_help_case {
    const char* name;
    void (*screen)();
    // Down presses needed from the screen's first entry to its help entry. The page is then the
    // drawn screen at this number plus one.
    int help_entry;
    const std::vector<std::string>* pieces;
};

class ScreenHelp : public testing::TestWithParam<screen_help_case> {};

// The same key pattern as in the help menu, run on each command's own screen. For netstat, 5 Down
// presses give 8 screens with the page at index 6. Only the page is compared here, not the menus
// around it.
TEST_P(ScreenHelp, HelpEntryShowsTheSamePageAsTheHelpMenu) {
    const screen_help_case& c = GetParam();
    start_script(keys({repeated(press_down, c.help_entry), press_enter, press_enter, press_q}));
    c.screen();
    const std::vector<std::string> drawn = screens();
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(c.help_entry) + 3);
    EXPECT_PRED_FORMAT2(same_text, drawn[static_cast<std::size_t>(c.help_entry) + 1], page_screen(*c.pieces));
    // Reading help must not start the command whose screen it was opened from.
    EXPECT_TRUE(commands_run().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenHelp,
                         testing::Values(screen_help_case{"ping", ping_screen, 2, &ping_help_pieces},
                                         screen_help_case{"tracert", tracert_screen, 2, &tracert_help_pieces},
                                         screen_help_case{"ipconfig", ipconfig_screen, 2, &ipconfig_help_pieces},
                                         screen_help_case{"netstat", netstat_screen, 5, &netstat_help_pieces},
                                         screen_help_case{"nslookup", nslookup_screen, 1, &nslookup_help_pieces}),
                         by_case_name());

}  // namespace
