// The menu screen, marker keys, pages, the key pause and the report line.
#include <gtest/gtest.h>

#include <functional>

#include "support/case_names.h"
#include "support/expected_screens.h"
#include "support/scripted_console.h"
#include "support/typed_characters.h"
#include "ui/screen.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

// What the three-entry menu's actions do, given by each test.
std::function<void(int entry)> performing;

// A three-entry menu whose actions hand their entry to perform.
void run_three_menu(const std::function<void(int entry)>& perform) {
    // The actions below capture nothing, so they reach the test's function through this variable.
    // It has to be set before the menu runs, or an Enter would call what the previous test left
    // here.
    performing = perform;
    constexpr menu_entry entries[] = {{"one", [] { performing(0); }}, {"two", [] { performing(1); }}, {"back", nullptr}};
    // The 1 is the tail count: the rule is drawn before the last entry, "back".
    run_menu("Title", entries, 1);
}
const std::vector<std::string> three_texts = {"one", "two", "back"};

TEST(ShowMenu, DrawsFrameTitleItemsAndTheRuleBeforeTheTail) {
    // With eight items and a tail of three, the rule falls after 8 - 3 = 5 items. The marker index
    // 5 is then F, the first item below the rule, which shows that the rule takes up no index.
    const menu_entry items[] = {{"A", nullptr}, {"B", nullptr}, {"C", nullptr}, {"D", nullptr},
                                {"E", nullptr}, {"F", nullptr}, {"G", nullptr}, {"H", nullptr}};
    start_script({});
    show_menu(8, 3, 5, items, "Main");
    // The screen is spelled out here instead of being built by menu_screen, so the layout is
    // checked without relying on that helper.
    EXPECT_PRED_FORMAT2(same_text, transcript(), std::string(clear_mark) +
                                "--------------------------------------\n"
                                "Main\n"
                                "--------------------------------------\n"
                                "( )A\n( )B\n( )C\n( )D\n( )E\n"
                                "--------------------------------------\n"
                                "(*)F\n( )G\n( )H\n"
                                "--------------------------------------\n");
}

TEST(ShowMenu, TailCountZeroPutsNoRuleAmongTheItems) {
    const menu_entry items[] = {{"TCP", nullptr}, {"UDP", nullptr}};
    start_script({});
    show_menu(2, 0, 1, items, "P");
    EXPECT_PRED_FORMAT2(same_text, screens().back(), menu_screen("P", {"TCP", "UDP"}, 0, 1));
    // The same screen written out by hand, which also pins what menu_screen gives for a tail of
    // zero: rules around the title and at the end only.
    EXPECT_PRED_FORMAT2(same_text, screens().back(),
                        menu_rule_line + "P\n" + menu_rule_line + "( )TCP\n(*)UDP\n" + menu_rule_line);
}

TEST(ShowMenu, PrintsTextsThroughFormatsUnchanged) {
    // Both the item and the title hold a conversion that would be replaced, or would read a
    // missing argument, if either were itself used as a format.
    const menu_entry items[] = {{"100%s", nullptr}, {"b", nullptr}};
    start_script({});
    show_menu(2, 1, 0, items, "%d");
    EXPECT_PRED_FORMAT2(same_text, screens().back(), menu_screen("%d", {"100%s", "b"}, 1, 0));
}

// One key press given to menu_key on a three-entry menu. codes must hold at least one code. The
// expected result is 0 for an up or down arrow, -1 for another two-code key, and otherwise the
// code itself.
struct key_case {
    const char* name;
    std::vector<int> codes;
    int selection_before;
    int expected_result;
    int expected_selection;
};

class MenuKey : public testing::TestWithParam<key_case> {};

TEST_P(MenuKey, MovesTheMarkerWithinBoundsOrPassesTheKeyOn) {
    const key_case& c = GetParam();
    // The first code is passed as an argument, as if the caller had read it already, and only the
    // rest is scripted. For {224, 72} the script holds just 72, which menu_key has to read itself;
    // keys_left() then confirms that nothing remains.
    start_script(std::vector<int>(c.codes.begin() + 1, c.codes.end()));
    int selection = c.selection_before;
    EXPECT_EQ(menu_key(c.codes.front(), 3, selection), c.expected_result);
    EXPECT_EQ(selection, c.expected_selection);
    EXPECT_EQ(keys_left(), 0u);
}

// An arrow at either end still counts as handled: down on index 2 gives 0 and leaves 2. The byte
// -29 must come back as it is, negative, and not be mistaken for the -1 of an ignored key.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKey,
    testing::Values(key_case{"down", press_down, 0, 0, 1},
                    key_case{"down_on_last", press_down, 2, 0, 2},
                    key_case{"up", press_up, 2, 0, 1},
                    key_case{"up_on_first", press_up, 0, 0, 0},
                    key_case{"up_with_224", {224, 72}, 1, 0, 0},
                    key_case{"left", press_left, 1, -1, 1},
                    key_case{"right", press_right, 1, -1, 1},
                    key_case{"home", press_home, 1, -1, 1},
                    key_case{"end", press_end, 1, -1, 1},
                    key_case{"f1", press_f1, 1, -1, 1},
                    key_case{"f12", press_f12, 1, -1, 1},
                    key_case{"enter", press_enter, 1, 13, 1},
                    key_case{"q", press_q, 1, 113, 1},
                    key_case{"digit", {'1'}, 1, '1', 1},
                    key_case{"japanese_byte", {-29}, 1, -29, 1}),
    by_case_name());

TEST(WaitAnyKey, PrintsRuleAndPromptAndTakesOneKey) {
    // Two keys are scripted so that a pause taking more than one would show in keys_left().
    start_script(keys({press_q, press_q}));
    wait_any_key();
    EXPECT_PRED_FORMAT2(same_text, transcript(), pause_text());
    EXPECT_EQ(keys_left(), 1u);
}

TEST(WaitAnyKey, TakesATwoCodeKeyWhole) {
    for (const key_press& key : {press_down, press_f12, key_press{224, 80}}) {
        start_script(keys({key, press_q}));
        wait_any_key();
        // If the pause read only the first code, the second would still be in the script beside
        // the q and the count would be above one.
        EXPECT_EQ(keys_left(), 1u) << "first code " << key.front() << ", second " << key.back();
    }
}

TEST(ReportRun, NamesTheCommandLineBetweenCornerBrackets) {
    start_script({});
    report_run("ping 127.0.0.1");
    EXPECT_PRED_FORMAT2(same_text, transcript(), report_rule_line + "「ping 127.0.0.1」を実行しました。\n");
}

TEST(ShowPage, ClearsThenPrintsPiecesBackToBackThenPauses) {
    // The null pointer ends the list. No separator is added between pieces, so "runs on " and
    // "into this\n" form one line.
    const char* const text[] = {"first line\n", "runs on ", "into this\n", nullptr};
    start_script(keys({press_enter}));
    show_page(text);
    ASSERT_EQ(screens().size(), 1u);
    // The clear has to come before the first piece, or it would wipe text already printed.
    EXPECT_EQ(transcript().find(clear_mark), 0u);
    EXPECT_PRED_FORMAT2(same_text, screens()[0], "first line\nruns on into this\n" + pause_text());
}

TEST(RunMenu, EveryKeyThatIsNotAnActionOnlyRedraws) {
    std::vector<int> performed;
    // The first key is an up arrow on the first entry, so even a key that can move the marker
    // changes nothing here.
    start_script(keys({press_up, press_left, press_f1, {'x'}, {'1'}, {27}, {3}, {-29}, press_q}));
    run_three_menu([&](int entry) { performed.push_back(entry); });
    EXPECT_TRUE(performed.empty());
    const std::vector<std::string> drawn = screens();
    // Nine keys give nine screens: the opening one and a redraw after each of the first eight. The
    // q leaves without drawing.
    ASSERT_EQ(drawn.size(), 9u);
    for (const std::string& screen : drawn) {
        EXPECT_PRED_FORMAT2(same_text, screen, menu_screen("Title", three_texts, 1, 0));
    }
}

TEST(RunMenu, EnterPerformsTheMarkedEntryAndKeepsTheMarker) {
    std::vector<int> performed;
    // The second Enter follows with no arrow between, so performing entry 1 twice shows that the
    // action did not reset the marker.
    start_script(keys({press_down, press_enter, press_enter, press_shift_q}));
    run_three_menu([&](int entry) { performed.push_back(entry); });
    EXPECT_EQ(performed, (std::vector<int>{1, 1}));
    EXPECT_PRED_FORMAT2(same_text, screens().back(), menu_screen("Title", three_texts, 1, 1));
    EXPECT_EQ(keys_left(), 0u);
}

TEST(RunMenu, EnterOnTheLastEntryLeavesAtOnce) {
    bool performed = false;
    // The third down press meets the lower bound and stays on index 2. Enter there ends the menu,
    // so the q is left unread.
    start_script(keys({press_down, press_down, press_down, press_enter, press_q}));
    run_three_menu([&](int) { performed = true; });
    EXPECT_FALSE(performed);
    EXPECT_EQ(keys_left(), 1u);
    EXPECT_PRED_FORMAT2(same_text, screens().back(), menu_screen("Title", three_texts, 1, 2));
}

TEST(RunMenu, QAtAPauseOnlyEndsThePause) {
    // The first q is taken by the pause inside entry 0's action, and only the second one reaches
    // the menu.
    start_script(keys({press_enter, press_q, press_down, press_q}));
    run_three_menu([](int) { wait_any_key(); });
    const std::vector<std::string> drawn = screens();
    ASSERT_EQ(drawn.size(), 3u);
    // The pause prints below the menu without clearing, so both belong to one screen.
    EXPECT_PRED_FORMAT2(same_text, drawn[0], menu_screen("Title", three_texts, 1, 0) + pause_text());
    EXPECT_PRED_FORMAT2(same_text, drawn[1], menu_screen("Title", three_texts, 1, 0));
    EXPECT_PRED_FORMAT2(same_text, drawn[2], menu_screen("Title", three_texts, 1, 1));
}

TEST(RunMenu, ATwoCodeKeyEndingAPauseIsNotSeenByTheMenu) {
    // The pause has to take both codes of the up arrow; a second code left behind would reach the
    // menu as a key of its own.
    start_script(keys({press_down, press_enter, press_up, press_q}));
    run_three_menu([](int) { wait_any_key(); });
    // The up arrow ended the pause; the marker stays on the second entry.
    EXPECT_PRED_FORMAT2(same_text, screens().back(), menu_screen("Title", three_texts, 1, 1));
}

TEST(RunMenu, StartsOnTheFirstEntryEachTime) {
    // Both runs read from this one script: the first takes the down arrow and a q, the second only
    // the last q.
    start_script(keys({press_down, press_q, press_q}));
    run_three_menu([](int) {});
    run_three_menu([](int) {});
    EXPECT_PRED_FORMAT2(same_text, screens().back(), menu_screen("Title", three_texts, 1, 0));
}

// One run of chosen_entry. The keys are kept as whole presses, not as a flat list of codes,
// because the test compares their number with the number of screens. An expected choice of -1
// means the menu was left without choosing.
struct choice_case {
    const char* name;
    int selection_before;
    std::vector<key_press> keys;
    int expected_choice;
    int expected_selection;
};

class ChosenEntry : public testing::TestWithParam<choice_case> {};

// The marker is the caller's: the menu opens on it and leaves it where the
// keys put it, whether an entry was chosen or the menu was left.
TEST_P(ChosenEntry, OpensOnTheCallersMarkerAndLeavesItWhereTheKeysPut) {
    const choice_case& c = GetParam();
    // No entry has an action, yet 0 and 1 are still returned as choices; it is the last position
    // that makes "back" leave.
    constexpr menu_entry entries[] = {{"one", nullptr}, {"two", nullptr}, {"back", nullptr}};
    std::vector<int> codes;
    for (const key_press& key : c.keys) codes.insert(codes.end(), key.begin(), key.end());
    start_script(codes);
    int selection = c.selection_before;
    EXPECT_EQ(chosen_entry("Title", entries, 1, selection), c.expected_choice);
    EXPECT_EQ(selection, c.expected_selection);
    EXPECT_EQ(keys_left(), 0u);
    const std::vector<std::string> drawn = screens();
    // The opening screen plus a redraw after each key but the last, which ends the menu, makes one
    // screen per key: down then Enter draws the marker on 1 and then on 2.
    ASSERT_EQ(drawn.size(), c.keys.size());
    EXPECT_PRED_FORMAT2(same_text, drawn.front(), menu_screen("Title", three_texts, 1, c.selection_before));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChosenEntry,
    testing::Values(choice_case{"enter_on_the_marked_entry", 1, {press_enter}, 1, 1},
                    choice_case{"moved_then_enter", 1, {press_up, press_enter}, 0, 0},
                    choice_case{"enter_on_the_last_entry_leaves", 1, {press_down, press_enter}, -1, 2},
                    choice_case{"q_leaves", 1, {press_down, press_q}, -1, 2},
                    choice_case{"shift_q_leaves", 0, {press_shift_q}, -1, 0}),
    by_case_name());

// A multibyte character is one key: none of its bytes acts, and the menu is
// drawn once for it, as for any key that is not an action.
class WholeCharacter : public testing::TestWithParam<typed_character> {};

TEST_P(WholeCharacter, AtAMenuOnlyRedrawsOnce) {
    const typed_character& c = GetParam();
    std::vector<int> performed;
    // The character's encoding goes to the scripted console along with its codes, since the same
    // bytes can form different characters in different encodings.
    start_script(keys({c.codes, press_q}), "", c.encoding);
    run_three_menu([&](int entry) { performed.push_back(entry); });
    EXPECT_TRUE(performed.empty());
    // One screen for opening and one for the whole character. Bytes handled singly would add
    // redraws, move the marker or perform an entry.
    const std::vector<std::string> menu = {menu_screen("Title", three_texts, 1, 0), menu_screen("Title", three_texts, 1, 0)};
    EXPECT_PRED_FORMAT2(same_text, screens(), menu);
    EXPECT_EQ(keys_left(), 0u);
}

TEST_P(WholeCharacter, EndsAPauseAndNoneOfItReachesTheMenu) {
    const typed_character& c = GetParam();
    // Enter opens the pause, the character ends it, and the down arrow must be the next key the
    // menu sees. A leftover byte would show as an extra screen or a different marker.
    start_script(keys({press_enter, c.codes, press_down, press_q}), "", c.encoding);
    run_three_menu([](int) { wait_any_key(); });
    const std::vector<std::string> expected = {menu_screen("Title", three_texts, 1, 0) + pause_text(),
                                               menu_screen("Title", three_texts, 1, 0),
                                               menu_screen("Title", three_texts, 1, 1)};
    EXPECT_PRED_FORMAT2(same_text, screens(), expected);
    EXPECT_EQ(keys_left(), 0u);
}

// Each listed character runs through both tests above, at the menu and at a pause.
INSTANTIATE_TEST_SUITE_P(TypedCharacters, WholeCharacter, testing::ValuesIn(characters_with_key_bytes), by_case_name());

}  // namespace
