// The built program on a terminal, for keys that come as several bytes: a
// Japanese character is one key however its bytes look, a function key
// whose ESC a slow link sent alone acts as nothing but that Esc, Enter
// sent as CR LF is one Enter, keys typed after Esc at a person's speed
// are all there, and reports that are no key (a mouse click, a late colour
// reply) change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "pty_session.h"
#include "pty_steps.h"
#include "recording_program.h"
#include "test_environment.h"

namespace {

const std::string down = "\x1b[B";
const std::string up = "\x1b[A";
// A mouse click reported as X10 (its button byte " ", then column "Q" and
// row "!"), and a reply to an earlier query of the background colour.
const std::string mouse_click = "\x1b[M Q!";
const std::string colour_reply = "\x1b]11;rgb:0000/0000/0000\x1b\\";

// Types the characters at the prompt as a person does, a key every
// ms_apart (the typing's pace), then waits for their echo. Returns false
// when the echo does not come.
bool type_at_pace(pty_session& session, const std::string& characters, int ms_apart) {
    for (char c : characters) {
        send_bytes(session, std::string(1, c));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms_apart));
    }
    return wait_for_text(session, characters);
}

pty_options program_alone(const std::string& lang) {
    pty_options options = program_with(test_environment(lang));
    return options;
}

TEST(TypedKeys, ShiftJisCharactersWithQBytesOnlyRedrawTheMenuAndEndThePause) {
    // The locale is made for this test alone.
    const std::string locales = fresh_file_path("locales");
    const std::string make_locale = "mkdir " + locales + " && localedef -i ja_JP -f SHIFT_JIS --no-warnings=ascii " +
                                    locales + "/ja_JP.SJIS 2>/dev/null";
    if (std::system(make_locale.c_str()) != 0) GTEST_SKIP() << "localedef cannot make ja_JP.SJIS";
    pty_options options = program_alone("ja_JP.SJIS");
    options.environment.push_back("LOCPATH=" + locales);
    const std::string full_width_r = "\x82\x71";  // Ｒ: its second byte is "q"
    const std::string kanji_san = "\x8e\x51";     // 参: its second byte is "Q"
    const std::string pause_prompt =              // なにかキーを押してください
        "\x82\xc8\x82\xc9\x82\xa9\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
    const std::string about_marked =  // (*)このソフトについて
        "(*)\x82\xb1\x82\xcc\x83\x5c\x83\x74\x83\x67\x82\xc9\x82\xc2\x82\xa2\x82\xc4";

    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, full_width_r);
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << "Ｒ ended the program\n" << session.output;
    std::string to_about;
    for (int i = 0; i < 6; ++i) to_about += down;
    send_bytes(session, to_about + "\r");
    ASSERT_TRUE(wait_for_text(session, pause_prompt)) << session.output;
    send_bytes(session, kanji_san);
    ASSERT_TRUE(wait_for_text(session, about_marked)) << "参 left the menu\n" << session.output;
    send_bytes(session, "q");
    expect_ended_with_status_zero(session);
    // The menu, Ｒ, six moves, the page, 参: one screen for each key.
    EXPECT_EQ(count_of(session, screen_clear), 10u);
    std::system(("rm -rf " + locales).c_str());
}

// Starts the program and presses Esc at the main menu, which redraws it.
void start_and_press_esc(pty_session& session) {
    ASSERT_TRUE(start_pty_session(session, program_alone("C.UTF-8")));
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, "\x1b");
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
}

TEST(TypedKeys, F2WhoseEscapeCameAloneIsOnlyTheEscKey) {
    // The link stalls after the ESC of F2 ("ESC O Q"): the ESC alone is the
    // Esc key, and the rest, which comes at once, gives nothing.
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_and_press_esc(session));
    send_bytes(session, "OQ");
    send_bytes(session, down);
    ASSERT_TRUE(wait_for_text(session, "(*)TRACERT")) << "the Q of F2 ended the program\n" << session.output;
    send_bytes(session, "q");
    expect_ended_with_status_zero(session);
    // The menu, Esc, the move: the rest of F2 drew nothing.
    EXPECT_EQ(count_of(session, screen_clear), 3u);
}

TEST(TypedKeys, EnterSentAsCrLfIsOneEnterAtAMenuAtThePromptAndAtThePause) {
    // A terminal in new-line mode, or a telnet-style client, sends CR LF for Return.
    const std::string record = fresh_file_path("commands");
    const std::string first_entry = "(*)目的のサーバーが稼働状態か調べる";
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_recording_into(record)));
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, "\r\n");
    ASSERT_TRUE(wait_for_text(session, first_entry)) << session.output;
    // The LF opened no prompt: the PING menu still moves its marker.
    send_bytes(session, down);
    ASSERT_TRUE(wait_for_text(session, "(*)アドレスの解決")) << "the LF acted at the menu\n" << session.output;
    send_bytes(session, up);
    ASSERT_TRUE(wait_for_text(session, first_entry)) << session.output;
    send_bytes(session, "\r\n");
    ASSERT_TRUE(wait_for_text(session, "アドレス:")) << session.output;
    send_bytes(session, "127.0.0.1\r\n");
    ASSERT_TRUE(wait_for_text(session, "「ping 127.0.0.1」を実行しました。")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "なにかキーを押してください")) << session.output;
    // Had the LF ended the pause, this Enter would open the prompt again and
    // the "q"s would be typed into it.
    send_bytes(session, "\r\n");
    ASSERT_TRUE(wait_for_text(session, first_entry)) << session.output;
    send_bytes(session, "q");
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, "q");
    expect_ended_with_status_zero(session);
    // Menu, PING menu, two moves, prompt, the clear before the run, the
    // command, PING menu, menu: every screen once.
    const std::vector<std::string> cls_times(6, "cls");
    std::vector<std::string> expected = cls_times;
    expected.push_back("ping 127.0.0.1");
    expected.insert(expected.end(), 2, "cls");
    EXPECT_EQ(file_lines(record), expected);
    EXPECT_EQ(session.output.find("入力エラー"), std::string::npos) << session.output;
}

TEST(TypedKeys, KeysAfterEscAtAPersonsSpeedAndReportsAtAMenu) {
    // Down a tenth of a second after Esc still moves.
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_and_press_esc(session));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    send_bytes(session, down);
    ASSERT_TRUE(wait_for_text(session, "(*)TRACERT")) << "the Down after Esc was lost\n" << session.output;
    // A click in a mouse mode another program left on, and a late colour
    // reply: no key, so no redraw, and the "Q" of the click does not quit.
    send_bytes(session, mouse_click + colour_reply + down);
    ASSERT_TRUE(wait_for_text(session, "(*)IPCONFIG")) << "a report acted as a key\n" << session.output;
    // Alt+[ (ESC [, then nothing) is a key no menu acts on; the "q" after it quits.
    send_bytes(session, "\x1b[");
    ASSERT_TRUE(wait_for_text(session, "(*)IPCONFIG")) << session.output;
    send_bytes(session, "q");
    expect_ended_with_status_zero(session);
    // The menu, Esc, two moves, Alt+[: the reports drew nothing.
    EXPECT_EQ(count_of(session, screen_clear), 5u);
}

TEST(TypedKeys, AddressTypedAfterEscAtAPersonsSpeedWithReportsAmongItRunsWhole) {
    const std::string record = fresh_file_path("commands");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_recording_into(record)));
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "(*)目的のサーバーが稼働状態か調べる")) << session.output;
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "アドレス:")) << session.output;
    // Esc clears "abc"; "O" typed 120 ms later is a letter, not the start
    // of a sequence, and the reports between the letters type nothing.
    ASSERT_TRUE(type_at_pace(session, "abc", 120)) << session.output;
    send_bytes(session, "\x1b");
    ASSERT_TRUE(wait_for_text(session, "\x1b[J")) << "Esc did not clear the line\n" << session.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    ASSERT_TRUE(type_at_pace(session, "Off", 120)) << session.output;
    send_bytes(session, mouse_click);
    ASSERT_TRUE(type_at_pace(session, "ice.", 120)) << session.output;
    send_bytes(session, colour_reply);
    ASSERT_TRUE(type_at_pace(session, "example.com", 120)) << session.output;
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "「ping Office.example.com」を実行しました。")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "なにかキーを押してください")) << session.output;
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "(*)目的のサーバーが稼働状態か調べる")) << session.output;
    send_bytes(session, "q");
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, "q");
    expect_ended_with_status_zero(session);
    const std::vector<std::string> lines = file_lines(record);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ping Office.example.com"), lines.end()) << session.output;
}

}  // namespace
