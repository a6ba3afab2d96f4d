// The program in a pseudo console, as Windows Terminal runs it (the default
// host since Windows 11 22H2), at 80x25 and 40x25: keys typed as a
// terminal's bytes, the screen read back through the terminal model. Every
// menu and page, a prompt and a run through the recording interpreter, the
// pause, keys typed ahead, Japanese at a menu and at the prompt, status 0;
// and what Wine's pseudo console lacks, each said so where a test meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "program_paths.h"
#include "pseudo_console_host.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"
#include "support/terminal_screen.h"

namespace {

const std::string down = "\x1b[B";
const std::string up = "\x1b[A";
const std::string enter = "\r";
const std::string pause_prompt = "なにかキーを押してください";
const std::string prompt_line = "目的のサーバーアドレスを入力してください。（例:www.example.com)";
constexpr unsigned long status_control_c_exit = 0xC000013AUL;
constexpr std::chrono::milliseconds deadline{20000};

bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring temporary_file(const wchar_t* prefix) {
    wchar_t directory[MAX_PATH];
    wchar_t name[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    GetTempFileNameW(directory, prefix, 0, name);
    return name;
}

std::vector<std::string> file_lines(const std::wstring& path) {
    std::vector<std::string> lines;
    std::ifstream file(path.c_str());
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

struct console_size {
    short columns;
    short rows;
};

std::string size_name(const testing::TestParamInfo<console_size>& size) {
    return std::to_string(size.param.columns) + "x" + std::to_string(size.param.rows);
}

// A failure names the size, not its bytes.
void PrintTo(const console_size& size, std::ostream* out) { *out << size.columns << "x" << size.rows; }

// The program in a pseudo console, and the screen its output makes.
struct console_session {
    pseudo_console_run run;
    terminal_screen screen;
    std::size_t fed = 0;
};

// Under Wine 8 a program started in a pseudo console gets no standard
// handles; the launcher gives it the console's, as Windows does.
void start_session(console_session& session, console_size size, const std::wstring& program) {
    session.screen = blank_screen(size.rows, size.columns);
    std::wstring line = quoted(program);
    if (under_wine()) {
        line = quoted(build_program_path(NETOMIRU_CONSOLE_HANDLES_LAUNCHER)) +
               L" " + line;
    }
    std::string error;
    ASSERT_TRUE(start_in_pseudo_console(session.run, size.columns, size.rows, line, error)) << error;
}

std::string shown(const terminal_screen& screen) {
    std::string text;
    for (const std::string& row : screen_rows(screen)) text += row + "|\n";
    return text;
}

// Feeds the output until the screen satisfies the condition; false at the
// deadline or when the output has ended without it.
template <typename Condition>
bool wait_for(console_session& session, Condition condition, std::chrono::milliseconds within = deadline) {
    const auto end = std::chrono::steady_clock::now() + within;
    for (;;) {
        const std::string output = output_after(session.run, session.fed, end);
        feed_screen(session.screen, std::string_view(output).substr(session.fed));
        const bool more = output.size() > session.fed;
        session.fed = output.size();
        if (condition(session.screen)) return true;
        if (!more) return false;
    }
}

// What the text shows on a cleared screen of the session's size: line
// breaks as the console writes them (CR LF), long rows wrapped, a screen
// that overflows scrolled, by the terminal model's rules.
std::vector<std::string> rows_shown(const std::string& text, const terminal_screen& like) {
    terminal_screen screen = blank_screen(like.rows, like.columns);
    std::string console_text;
    for (char character : text) {
        if (character == '\n') console_text += '\r';
        console_text += character;
    }
    feed_screen(screen, console_text);
    return screen_rows(screen);
}

testing::AssertionResult shows_screen(console_session& session, const std::string& text) {
    const std::vector<std::string> expected = rows_shown(text, session.screen);
    if (wait_for(session, [&](const terminal_screen& screen) { return screen_rows(screen) == expected; })) {
        return testing::AssertionSuccess();
    }
    return same_text("the screen", "expected", screen_rows(session.screen), expected);
}

// Each text on a row of its own, in this order from the top.
testing::AssertionResult shows_rows(console_session& session, const std::vector<std::string>& texts) {
    const auto in_order = [&](const terminal_screen& screen) {
        std::size_t next = 0;
        for (const std::string& row : screen_rows(screen)) {
            if (next < texts.size() && row.find(texts[next]) != std::string::npos) ++next;
        }
        return next == texts.size();
    };
    if (wait_for(session, in_order)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen shows\n" << shown(session.screen);
}

void expect_end_with_status(console_session& session, DWORD expected) {
    DWORD status = 0;
    ASSERT_TRUE(wait_for_program_end(session.run, deadline, status)) << shown(session.screen);
    EXPECT_EQ(status, expected) << shown(session.screen);
}

// One step of a walk: keys typed, then the whole screen that must follow.
struct step {
    std::string typed;
    std::string screen;
    bool page = false;  // a page, longer than a narrow screen
};

// Wine's pseudo console counts a wide character as one cell: a page line
// wider than a narrow screen comes out on other rows than a terminal shows.
// There the page counts as shown once its pause is, and a difference is said.
testing::AssertionResult shows_page(console_session& session, const std::string& text) {
    if (!under_wine()) return shows_screen(session, text);
    const std::vector<std::string> expected = rows_shown(text, session.screen);
    const auto whole = [&](const terminal_screen& screen) { return screen_rows(screen) == expected; };
    const auto paused = [](const terminal_screen& screen) {
        const std::vector<std::string> rows = screen_rows(screen);
        return std::find(rows.begin(), rows.end(), pause_prompt) != rows.end();
    };
    if (!wait_for(session, [&](const terminal_screen& screen) { return whole(screen) || paused(screen); })) {
        return testing::AssertionFailure() << "no pause; the screen shows\n" << shown(session.screen);
    }
    if (whole(session.screen) || wait_for(session, whole, std::chrono::milliseconds(500))) {
        return testing::AssertionSuccess();
    }
    std::cout << "note: Wine's pseudo console counts a wide character as one cell: the page's long lines are on "
                 "other rows than a terminal shows, only its pause is checked\n"
              << shown(session.screen);
    return testing::AssertionSuccess();
}

class PseudoConsole : public testing::TestWithParam<console_size> {};

TEST_P(PseudoConsole, EveryMenuAndPageAndOutWithStatusZero) {
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_session(session, GetParam(), build_program_path(NETOMIRU_PROGRAM)));
    const std::vector<step> steps = {
        {"", main_menu_screen(0)},
        {enter, ping_menu_screen(0)},
        {down, ping_menu_screen(1)},
        {"q", main_menu_screen(0)},
        {down + enter, tracert_menu_screen(0)},
        {"q", main_menu_screen(1)},
        {down + enter, ipconfig_menu_screen(0)},
        {"q", main_menu_screen(2)},
        {down + enter, netstat_menu_screen(0)},
        {"q", main_menu_screen(3)},
        {down + enter, nslookup_menu_screen(0)},
        {"q", main_menu_screen(4)},
        {down + enter, help_menu_screen(0)},
        {enter, page_screen(ping_help_pieces), true},
        {"x", help_menu_screen(0)},
        {up, help_menu_screen(0)},  // Up on the first entry stays there
        {"q", main_menu_screen(5)},
        {down + enter, page_screen(about_pieces), true},
        {"x", main_menu_screen(6)},
    };
    for (const step& next : steps) {
        type_bytes(session.run, next.typed);
        ASSERT_TRUE(next.page ? shows_page(session, next.screen) : shows_screen(session, next.screen))
            << "after " << testing::PrintToString(next.typed);
    }
    type_bytes(session.run, "q");
    expect_end_with_status(session, 0);
}

// The program started, then PING's first entry from the main menu: its address prompt.
void start_at_the_ping_prompt(console_session& session, console_size size) {
    ASSERT_NO_FATAL_FAILURE(start_session(session, size, build_program_path(NETOMIRU_PROGRAM)));
    ASSERT_TRUE(shows_screen(session, main_menu_screen(0)));
    type_bytes(session.run, enter + enter);
    ASSERT_TRUE(shows_screen(session, prompt_line + "\nアドレス:"));
}

// The recording interpreter as COMSPEC, for the program this test starts:
// it notes each command line in the file and writes sixty lines for it.
std::wstring environment_variable(const wchar_t* name) {
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

const std::wstring found_comspec = environment_variable(L"COMSPEC");

std::wstring record_commands() {
    std::wstring record = temporary_file(L"rec");
    SetEnvironmentVariableW(L"COMSPEC", build_program_path(NETOMIRU_RECORDING_INTERPRETER).c_str());
    SetEnvironmentVariableW(L"NETOMIRU_TEST_RECORD", record.c_str());
    return record;
}

std::vector<std::string> commands_run(const std::wstring& record) {
    std::vector<std::string> commands;
    for (const std::string& line : file_lines(record)) {
        if (line != "cls") commands.push_back(line);
    }
    DeleteFileW(record.c_str());
    SetEnvironmentVariableW(L"COMSPEC", found_comspec.empty() ? nullptr : found_comspec.c_str());
    SetEnvironmentVariableW(L"NETOMIRU_TEST_RECORD", nullptr);
    return commands;
}

TEST_P(PseudoConsole, APromptARunThroughTheInterpreterAndThePause) {
    const std::wstring record = record_commands();
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_at_the_ping_prompt(session, GetParam()));
    // The console's line input echoes the line; the second word is dropped.
    type_bytes(session.run, "127.0.0.1 second\r");
    ASSERT_TRUE(shows_rows(session, {"output line 60", "「ping 127.0.0.1」を実行しました。", pause_prompt}));
    type_bytes(session.run, "x");
    ASSERT_TRUE(shows_screen(session, ping_menu_screen(0)));
    type_bytes(session.run, "qq");
    expect_end_with_status(session, 0);
    EXPECT_EQ(commands_run(record), std::vector<std::string>{"ping 127.0.0.1"});
}

// A line pasted at the prompt that is longer than a console read: its first
// word is refused as too long, and no part of its rest is a later address.
TEST_P(PseudoConsole, TheRestOfALongPastedLineRunsNothingLater) {
    const std::wstring record = record_commands();
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_at_the_ping_prompt(session, GetParam()));
    type_bytes(session.run, std::string(4094, 'x') + " 127.0.0.1\r");
    ASSERT_TRUE(shows_rows(session, {"入力エラー", pause_prompt}));
    type_bytes(session.run, "x");
    ASSERT_TRUE(shows_screen(session, ping_menu_screen(0)));
    type_bytes(session.run, enter);
    ASSERT_TRUE(shows_screen(session, prompt_line + "\nアドレス:"));
    type_bytes(session.run, "::1\r");
    ASSERT_TRUE(shows_rows(session, {"「ping ::1」を実行しました。", pause_prompt}));
    type_bytes(session.run, "xqq");
    expect_end_with_status(session, 0);
    EXPECT_EQ(commands_run(record), std::vector<std::string>{"ping ::1"});
}

// A COMSPEC that names no file gives way to cmd.exe along PATH: the command
// runs, and every screen after it is whole.
TEST_P(PseudoConsole, AComspecNamingNoFileRunsTheCommandsThroughCmdExe) {
    SetEnvironmentVariableW(L"COMSPEC", L"C:\\netomiru-no-such-directory\\cmd.exe");
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_session(session, GetParam(), build_program_path(NETOMIRU_PROGRAM)));
    SetEnvironmentVariableW(L"COMSPEC", found_comspec.empty() ? nullptr : found_comspec.c_str());
    ASSERT_TRUE(shows_screen(session, main_menu_screen(0)));
    type_bytes(session.run, down + down + enter);
    ASSERT_TRUE(shows_screen(session, ipconfig_menu_screen(0)));
    type_bytes(session.run, enter);
    ASSERT_TRUE(shows_rows(session, {"「ipconfig」を実行しました。", pause_prompt}));
    type_bytes(session.run, "x");
    ASSERT_TRUE(shows_screen(session, ipconfig_menu_screen(0)));
    type_bytes(session.run, "qq");
    expect_end_with_status(session, 0);
}

// Every key of a whole walk typed in one go as the first screen appears:
// each waits in the console's input for its read, through the clears and
// the command, none lost, none echoed.
TEST_P(PseudoConsole, KeysTypedAheadWaitInOrder) {
    const std::wstring record = record_commands();
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_session(session, GetParam(), build_program_path(NETOMIRU_PROGRAM)));
    type_bytes(session.run, down + down + enter + enter + "x" + down + down + up + "q" + down);
    ASSERT_TRUE(shows_screen(session, main_menu_screen(3)));
    type_bytes(session.run, "q");
    expect_end_with_status(session, 0);
    EXPECT_EQ(commands_run(record), std::vector<std::string>{"ipconfig"});
}

// A Japanese character is one key that no menu acts on; at the prompt it is
// echoed and refused.
TEST_P(PseudoConsole, JapaneseAtAMenuAndAtThePrompt) {
    const std::wstring record = record_commands();
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_session(session, GetParam(), build_program_path(NETOMIRU_PROGRAM)));
    ASSERT_TRUE(shows_screen(session, main_menu_screen(0)));
    type_bytes(session.run, "あ参" + down);
    ASSERT_TRUE(shows_screen(session, main_menu_screen(1)));
    type_bytes(session.run, enter + enter);
    ASSERT_TRUE(shows_screen(session, prompt_line + "\nアドレス:"));
    type_bytes(session.run, "ネトミル\r");
    ASSERT_TRUE(shows_screen(session, prompt_line + "\nアドレス:ネトミル\n入力エラー\n" + pause_text()));
    type_bytes(session.run, "x");
    ASSERT_TRUE(shows_screen(session, tracert_menu_screen(0)));
    type_bytes(session.run, "qq");
    expect_end_with_status(session, 0);
    EXPECT_EQ(commands_run(record), std::vector<std::string>{});
}

// Wide characters that fill more than the row: the console wraps them by
// cells, two each, as the terminal shows them.
TEST_P(PseudoConsole, AWideLineAtThePromptWrapsByCells) {
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_at_the_ping_prompt(session, GetParam()));
    std::string wide_line;
    for (int i = 0; i < GetParam().columns / 2 + 5; ++i) wide_line += "あ";
    type_bytes(session.run, wide_line + "\r");
    const std::string expected = prompt_line + "\nアドレス:" + wide_line + "\n入力エラー\n" + pause_text();
    const std::vector<std::string> rows = rows_shown(expected, session.screen);
    const bool wrapped = wait_for(session, [&](const terminal_screen& screen) { return screen_rows(screen) == rows; });
    if (!wrapped && under_wine()) {
        GTEST_SKIP() << "Wine's pseudo console counts a wide character as one cell: the echoed line is not where a "
                        "terminal shows it\n"
                     << shown(session.screen);
    }
    EXPECT_PRED_FORMAT2(same_text, screen_rows(session.screen), rows);
    type_bytes(session.run, "xqq");
    expect_end_with_status(session, 0);
}

// A window made narrower: the next screen is drawn for the new width.
TEST_P(PseudoConsole, ResizedTheNextScreenFitsTheNewWidth) {
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_session(session, GetParam(), build_program_path(NETOMIRU_PROGRAM)));
    ASSERT_TRUE(shows_screen(session, main_menu_screen(0)));
    const short narrower = static_cast<short>(GetParam().columns - 10);
    const HRESULT resized = resize_pseudo_console(session.run, narrower, GetParam().rows);
    if (FAILED(resized) && under_wine()) {
        GTEST_SKIP() << "Wine's pseudo console cannot be resized: ResizePseudoConsole gave 0x" << std::hex
                     << static_cast<unsigned long>(resized);
    }
    ASSERT_TRUE(SUCCEEDED(resized)) << std::hex << static_cast<unsigned long>(resized);
    resize_screen(session.screen, narrower);
    type_bytes(session.run, down);
    EXPECT_TRUE(shows_screen(session, main_menu_screen(1)));
    type_bytes(session.run, "q");
    expect_end_with_status(session, 0);
}

// While a key is awaited, Ctrl+C is the key 3 (the console driver prints
// each code read_key gives).
TEST_P(PseudoConsole, CtrlCAtAKeyWaitIsTheKeyThree) {
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_session(
        session, GetParam(), build_program_path(NETOMIRU_WINDOWS_CONSOLE_DRIVER)));
    ASSERT_TRUE(shows_rows(session, {"keys:"}));
    // Once a key has been read the driver waits for keys: before, it runs a
    // command, which Ctrl+C would end together with it.
    type_bytes(session.run, "a");
    ASSERT_TRUE(shows_rows(session, {"key 97"}));
    type_bytes(session.run, "\x03" "b");
    const auto shows_key = [](const std::string& key) {
        return [key](const terminal_screen& screen) {
            const std::vector<std::string> rows = screen_rows(screen);
            return std::find(rows.begin(), rows.end(), key) != rows.end();
        };
    };
    if (under_wine() && !shows_key("key 98")(session.screen)) {
        // Wine's console takes Ctrl+C for a control event and drops the keys
        // read with it: "d" again until one arrives.
        bool arrived = wait_for(session, shows_key("key 98"), std::chrono::milliseconds(200));
        for (int tries = 0; !arrived && tries < 100; ++tries) {
            type_bytes(session.run, "d");
            arrived = wait_for(session, shows_key("key 100"), std::chrono::milliseconds(200));
        }
        DWORD status = 0;
        if (!arrived && wait_for_program_end(session.run, deadline, status)) {
            // Seen about once in thirty runs on a busy machine.
            GTEST_SKIP() << "Wine's pseudo console ended the program on a Ctrl+C at a key wait (status " << status
                         << "), which Windows gives as the key 3\n"
                         << shown(session.screen);
        }
        ASSERT_TRUE(arrived) << shown(session.screen);
        if (!shows_key("key 3")(session.screen)) {
            GTEST_SKIP() << "Wine's pseudo console does not give Ctrl+C as a key event\n" << shown(session.screen);
        }
    }
    ASSERT_TRUE(shows_rows(session, {"key 97", "key 3", "key 98"}));
    type_bytes(session.run, "x-\r-\r");
    expect_end_with_status(session, 0);
}

// At the prompt Ctrl+C ends the program at once with the status a Ctrl+C
// gives, nothing printed after the echo. "-" is refused as an address: were
// the Ctrl+C not delivered, the Enter behind it would show 入力エラー.
TEST_P(PseudoConsole, CtrlCAtThePromptEndsTheProgramWithTheCtrlCStatus) {
    console_session session;
    ASSERT_NO_FATAL_FAILURE(start_session(session, GetParam(), build_program_path(NETOMIRU_PROGRAM)));
    ASSERT_TRUE(shows_screen(session, main_menu_screen(0)));
    type_bytes(session.run, down + enter + enter);
    ASSERT_TRUE(shows_screen(session, prompt_line + "\nアドレス:"));
    type_bytes(session.run, "-");
    ASSERT_TRUE(shows_screen(session, prompt_line + "\nアドレス:-"));
    type_bytes(session.run, "\x03\r");
    DWORD status = 0;
    const bool ended = wait_for_program_end(session.run, deadline, status);
    wait_for(session, [](const terminal_screen&) { return false; });  // the output to its end
    const std::vector<std::string> rows = screen_rows(session.screen);
    const bool refused = std::find(rows.begin(), rows.end(), "入力エラー") != rows.end();
    if (refused && under_wine()) {
        GTEST_SKIP() << "Wine's pseudo console does not turn Ctrl+C into a console control event\n"
                     << shown(session.screen);
    }
    ASSERT_TRUE(ended) << shown(session.screen);
    EXPECT_FALSE(refused) << shown(session.screen);
    if (status == 0 && under_wine()) {
        std::cout << "note: Wine's own handling of Ctrl+C ends a program with status 0, where Windows gives "
                     "STATUS_CONTROL_C_EXIT; the program's own end for a Ctrl+C gives that status under Wine too\n";
        return;
    }
    EXPECT_EQ(status, status_control_c_exit) << std::hex << status;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PseudoConsole, testing::Values(console_size{80, 25}, console_size{40, 25}), size_name);

}  // namespace
