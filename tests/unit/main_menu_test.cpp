// The main menu and the about page, driven as a user would.
#include <gtest/gtest.h>

#include "app/app.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"
#include "support/scripted_console.h"

namespace {

// Runs the main menu on scripted keys and checks the marker's limits, the rule before the help
// entry, the ways of leaving and the about page. A key that neither leaves nor opens something
// draws the menu again, so an index into the screens counts key presses. The keys left over tell
// whether the menu or the page took more or fewer than it should.
TEST(MainMenu, StartsOnAClearedScreenWithPingMarkedAndLeavesOnQ) {
    for (const key_press& quit : {press_q, press_shift_q}) {
        SCOPED_TRACE(quit == press_q ? "left on q" : "left on Q");
        start_script(keys({quit}));
        main_menu();
        EXPECT_PRED_FORMAT2(same_text, transcript(), std::string(clear_mark) + main_menu_screen(0));
        EXPECT_TRUE(commands_run().empty());
    }
}

TEST(MainMenu, RuleStandsBetweenNslookupAndTheHelpEntry) {
    start_script(keys({repeated(press_down, 5), press_q}));
    main_menu();
    const std::string last = screens().back();
    EXPECT_PRED_FORMAT2(same_text, last, main_menu_screen(5));
    // Spelled out here so that the rule's place is checked apart from main_menu_screen.
    EXPECT_NE(last.find("( )NSLOOKUP\n" + menu_rule_line + "(*)各コマンドのヘルプ\n"), std::string::npos);
}

TEST(MainMenu, MarkerStopsAtBothEnds) {
    start_script(keys({press_up, repeated(press_down, 9), press_q}));
    main_menu();
    const std::vector<std::string> drawn = screens();
    // The first screen plus one for each of the 10 arrows, even those that cannot move the marker.
    // Screen 8 follows the seventh down, which reaches entry 7, the last.
    ASSERT_EQ(drawn.size(), 11u);
    EXPECT_PRED_FORMAT2(same_text, drawn[1], main_menu_screen(0));
    EXPECT_PRED_FORMAT2(same_text, drawn[8], main_menu_screen(7));
    EXPECT_PRED_FORMAT2(same_text, drawn[9], main_menu_screen(7));
    EXPECT_PRED_FORMAT2(same_text, drawn[10], main_menu_screen(7));
}

TEST(MainMenu, EnterOnQuitEndsWithoutClearingTheMenu) {
    start_script(keys({repeated(press_down, 7), press_enter, press_q}));
    main_menu();
    EXPECT_PRED_FORMAT2(same_text, screens().back(), main_menu_screen(7));
    // The q still unread shows that Enter alone ended the menu.
    EXPECT_EQ(keys_left(), 1u);
}

TEST(MainMenu, AboutPageShowsOnAClearedScreenAndReturnsWithItsEntryMarked) {
    start_script(keys({repeated(press_down, 6), press_enter, press_q, press_q}));
    main_menu();
    const std::vector<std::string> drawn = screens();
    // Seven menus for entries 0 to 6, the page at index 7 and the menu again at 8. The first q
    // ends the page, the second the menu.
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_PRED_FORMAT2(same_text, drawn[7], page_screen(about_pieces));
    EXPECT_PRED_FORMAT2(same_text, drawn[8], main_menu_screen(6));
    EXPECT_EQ(keys_left(), 0u);
}

TEST(MainMenu, AnArrowEndingTheAboutPageDoesNotMoveTheMarker) {
    start_script(keys({repeated(press_down, 6), press_enter, press_up, press_q}));
    main_menu();
    // Had the menu seen the up arrow, entry 5 would be marked.
    EXPECT_PRED_FORMAT2(same_text, screens().back(), main_menu_screen(6));
    EXPECT_EQ(keys_left(), 0u);
}

}  // namespace
