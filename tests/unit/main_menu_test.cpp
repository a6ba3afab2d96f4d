// The main menu and the about page, driven as a user would.
#include <gtest/gtest.h>

#include "app/app.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"
#include "support/scripted_console.h"

namespace {

const std::vector<std::string> about_pieces = {
    "「ネトミル(ネットワーク)Ver2.00」\n",
    "このソフトはDOSコマンドの使い方が分からなくても、DOSが使えるというソフトです。\n",
    "ネットワーク関連コマンドを簡単に実行することができます、ネット調査、サーバーの稼動状態の確認に便利でしょう。\n",
    "使い方は簡単で↑↓で実行したいコマンドに*を持ってきてエンターキーを押せばOKです。\n",
    "またQキーを押すことでメインメニューでは終了、サブメニューではメインメニューに戻ることができます。\n",
    "より良いソフトになるよう改良と機能拡張を頑張っていきますので、今後ともよろしくお願いします。\n",
    "ネトミル開発チーム\n",
};

std::vector<int> down_times(int n) {
    std::vector<int> codes;
    for (int i = 0; i < n; ++i) codes.insert(codes.end(), press_down.begin(), press_down.end());
    return codes;
}

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MainMenu, StartsOnAClearedScreenWithPingMarkedAndLeavesOnQ) {
    for (const key_press& quit : {press_q, press_shift_q}) {
        start_script(keys({quit}));
        main_menu();
        EXPECT_EQ(transcript(), std::string(clear_mark) + main_menu_screen(0));
        EXPECT_TRUE(commands_run().empty());
    }
}

TEST(MainMenu, RuleStandsBetweenNslookupAndTheHelpEntry) {
    start_script(concat(down_times(5), keys({press_q})));
    main_menu();
    const std::string last = screens().back();
    EXPECT_EQ(last, main_menu_screen(5));
    EXPECT_NE(last.find("( )NSLOOKUP\n" + menu_rule_line + "(*)各コマンドのヘルプ\n"), std::string::npos);
}

TEST(MainMenu, MarkerStopsAtBothEnds) {
    start_script(concat(keys({press_up}), concat(down_times(9), keys({press_q}))));
    main_menu();
    const std::vector<std::string> drawn = screens();
    ASSERT_EQ(drawn.size(), 11u);
    EXPECT_EQ(drawn[1], main_menu_screen(0));
    EXPECT_EQ(drawn[8], main_menu_screen(7));
    EXPECT_EQ(drawn[9], main_menu_screen(7));
    EXPECT_EQ(drawn[10], main_menu_screen(7));
}

TEST(MainMenu, EnterOnQuitEndsWithoutClearingTheMenu) {
    start_script(concat(down_times(7), keys({press_enter, press_q})));
    main_menu();
    EXPECT_EQ(screens().back(), main_menu_screen(7));
    EXPECT_EQ(keys_left(), 1u);
}

TEST(MainMenu, AboutPageShowsOnAClearedScreenAndReturnsWithItsEntryMarked) {
    start_script(concat(down_times(6), keys({press_enter, press_q, press_q})));
    main_menu();
    const std::vector<std::string> drawn = screens();
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[7], page_screen(about_pieces));
    EXPECT_EQ(drawn[8], main_menu_screen(6));
    EXPECT_EQ(keys_left(), 0u);
}

TEST(MainMenu, AnArrowEndingTheAboutPageDoesNotMoveTheMarker) {
    start_script(concat(down_times(6), keys({press_enter, press_up, press_q})));
    main_menu();
    EXPECT_EQ(screens().back(), main_menu_screen(6));
    EXPECT_EQ(keys_left(), 0u);
}

}  // namespace
