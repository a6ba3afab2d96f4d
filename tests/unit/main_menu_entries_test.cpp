// The screens behind the main menu's entries: how they open and how they return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "support/case_names.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"
#include "support/scripted_console.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

// One main-menu entry and the screen behind it. main_entry counts from 0, so it is also the number
// of down presses that reach the entry. item_count includes the closing 戻る entry, whose index is
// therefore item_count - 1.
struct sub_menu_case {
    const char* name;
    int main_entry;
    std::string (*menu)(int marked);
    int item_count;
};

const sub_menu_case sub_menus[] = {
    {"ping", 0, ping_menu_screen, 4},         {"tracert", 1, tracert_menu_screen, 4},
    {"ipconfig", 2, ipconfig_menu_screen, 4}, {"netstat", 3, netstat_menu_screen, 7},
    {"nslookup", 4, nslookup_menu_screen, 3}, {"help", 5, help_menu_screen, 6},
};

class SubMenu : public testing::TestWithParam<sub_menu_case> {};

TEST_P(SubMenu, OpensOnItsFirstEntryAndReturnsWithTheMainEntryStillMarked) {
    const sub_menu_case& c = GetParam();
    // For ping, with four entries, three presses take the marker from 0 to 3.
    const key_press to_back = repeated(press_down, c.item_count - 1);
    const struct {
        const char* name;
        std::vector<int> keys;
    } ways_back[] = {{"q", keys({press_q})}, {"Q", keys({press_shift_q})}, {"Enter on 戻る", keys({to_back, press_enter})}};
    for (const auto& way : ways_back) {
        SCOPED_TRACE(std::string("back by ") + way.name);
        const std::vector<int>& way_back = way.keys;
        start_script(keys({repeated(press_down, c.main_entry), press_enter, way_back, press_q}));
        main_menu();
        const std::vector<std::string> drawn = screens();
        // The main menu is drawn once at first and once per down press, so the sub-menu first
        // shows at index main_entry + 1 and the return adds one more screen: netstat needs 3 + 3 =
        // 6. The assertion stops the test before the indexing below could run out of range.
        ASSERT_GE(drawn.size(), static_cast<std::size_t>(c.main_entry) + 3);
        EXPECT_PRED_FORMAT2(same_text, drawn[static_cast<std::size_t>(c.main_entry) + 1], c.menu(0));
        // A way back of one code is q or Q, which leaves the marker on entry 0; the longer one has
        // walked it down to 戻る.
        EXPECT_PRED_FORMAT2(same_text, drawn[drawn.size() - 2], c.menu(way_back.size() == 1 ? 0 : c.item_count - 1));
        EXPECT_PRED_FORMAT2(same_text, drawn.back(), main_menu_screen(c.main_entry));
        EXPECT_TRUE(commands_run().empty());
        EXPECT_EQ(keys_left(), 0u);
    }
}

TEST_P(SubMenu, ANewVisitMarksTheFirstEntryAgain) {
    const sub_menu_case& c = GetParam();
    // The second Enter needs no arrows before it, because the main menu still marks the same
    // entry. The last two q presses leave the sub-menu and then the main menu, which draws nothing
    // more.
    start_script(keys({repeated(press_down, c.main_entry), press_enter, press_down, press_q, press_enter, press_q, press_q}));
    main_menu();
    const std::vector<std::string> drawn = screens();
    ASSERT_GE(drawn.size(), 5u);
    const std::vector<std::string> last_five(drawn.end() - 5, drawn.end());
    EXPECT_PRED_FORMAT2(same_text, last_five,
                        (std::vector<std::string>{c.menu(0), c.menu(1), main_menu_screen(c.main_entry), c.menu(0),
                                                  main_menu_screen(c.main_entry)}));
}

INSTANTIATE_TEST_SUITE_P(Entries, SubMenu, testing::ValuesIn(sub_menus),
                         by_case_name());

}  // namespace
