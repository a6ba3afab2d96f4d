// The clear under Wine, as the user sees it: with COMSPEC naming cmd.exe the
// program blanks the console itself and starts no process for it; with any
// other interpreter "cls" still goes to that interpreter. Either way every
// screen is whole, with nothing left over from a long output that scrolled.
// And COMSPEC naming the program itself starts nothing at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pty_session.h"
#include "support/expected_texts.h"
#include "support/terminal_screen.h"
#include "test_environment.h"

namespace {

constexpr int screen_rows_count = 25;
constexpr int screen_columns = 80;

// How Wine names a file of the Linux side: drive Z: is the root.
std::string wine_path(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& character : windows) {
        if (character == '/') character = '\\';
    }
    return windows;
}

// Wine's registry sets COMSPEC for every Windows program, over the value
// from Linux; Wine's cmd.exe sets it for the program instead, and puts
// path_first, where given, before the directories of PATH.
pty_options program_under_wine(const std::string& comspec, const std::string& record,
                               const std::string& path_first = "") {
    pty_options options;
    const std::string path = path_first.empty() ? "" : "set PATH=" + path_first + ";%PATH%&& ";
    options.arguments = {NETOMIRU_WINE, "cmd", "/c",
                         path + "set COMSPEC=" + comspec + "&& " + wine_path(NETOMIRU_WINDOWS_PROGRAM)};
    options.environment = test_environment("C.UTF-8");
    options.environment.push_back("WINEDEBUG=-all");
    options.environment.push_back("WINEPREFIX=" + std::string(NETOMIRU_WINEPREFIX));
    options.environment.push_back("NETOMIRU_TEST_RECORD=" + wine_path(record));
    options.rows = screen_rows_count;
    options.columns = screen_columns;
    return options;
}

// The terminal's screen, brought up to date with the session's output.
struct watched_screen {
    terminal_screen screen = blank_screen(screen_rows_count, screen_columns);
    std::size_t fed = 0;
};

// Waits until the whole screen is the text, every other row blank.
bool wait_for_screen(pty_session& session, watched_screen& watched, const std::string& text) {
    const std::vector<std::string> expected = rows_of_text(text, screen_rows_count);
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    for (;;) {
        feed_screen(watched.screen, std::string_view(session.output).substr(watched.fed));
        watched.fed = session.output.size();
        if (screen_rows(watched.screen) == expected) return true;
        if (std::chrono::steady_clock::now() >= end) break;
        if (!collect_output_for(session, std::chrono::milliseconds(20)) && session.exited) break;
    }
    std::string shown;
    for (const std::string& row : screen_rows(watched.screen)) shown += row + "|\n";
    ADD_FAILURE() << "the screen shows\n" << shown;
    return false;
}

// Menu moves, then ipconfig, whose sixty lines of output scroll, the key
// that ends the pause, and back out: each screen must be whole. Returns the
// command lines the interpreter received.
std::vector<std::string> walk_through_ipconfig(const std::string& comspec, const std::string& path_first = "") {
    const std::string record = fresh_file_path("record");
    pty_session session;
    watched_screen watched;
    EXPECT_TRUE(start_pty_session(session, program_under_wine(comspec, record, path_first)));
    if (!wait_for_screen(session, watched, main_menu_screen(0))) return {};
    send_bytes(session, "\x1b[B");
    if (!wait_for_screen(session, watched, main_menu_screen(1))) return {};
    send_bytes(session, "\x1b[B");
    if (!wait_for_screen(session, watched, main_menu_screen(2))) return {};
    send_bytes(session, "\r");
    if (!wait_for_screen(session, watched, ipconfig_menu_screen(0))) return {};
    send_bytes(session, "\r");
    EXPECT_TRUE(wait_for_text(session, "output line 60")) << session.output;
    EXPECT_TRUE(wait_for_text(session, "なにかキーを押してください")) << session.output;
    send_bytes(session, "x");
    if (!wait_for_screen(session, watched, ipconfig_menu_screen(0))) return {};
    send_bytes(session, "q");
    if (!wait_for_screen(session, watched, main_menu_screen(2))) return {};
    send_bytes(session, "q");
    EXPECT_TRUE(wait_for_exit(session)) << session.output;
    EXPECT_TRUE(WIFEXITED(session.wait_status) && WEXITSTATUS(session.wait_status) == 0) << session.wait_status;
    return file_lines(record);
}

// The stand-in interpreter copied under a name of the test's choosing.
std::string stand_in_named(const std::string& file_name) {
    const std::string directory = fresh_file_path("interpreter");
    std::filesystem::create_directory(directory);
    std::string path = directory + "/" + file_name;
    std::filesystem::copy_file(NETOMIRU_WINDOWS_RECORDING_INTERPRETER, path);
    return path;
}

TEST(WineClear, WithComspecNamingCmdExeNoRedrawStartsAProcess) {
    const std::string cmd = stand_in_named("cmd.exe");
    // The command line still goes to it; no "cls" ever does.
    EXPECT_EQ(walk_through_ipconfig(wine_path(cmd)), std::vector<std::string>{"ipconfig"});
    // Named in capitals, without the extension: the same file, found with PATHEXT.
    const std::string capitals = stand_in_named("CMD.EXE");
    EXPECT_EQ(walk_through_ipconfig(wine_path(capitals.substr(0, capitals.size() - 4))),
              std::vector<std::string>{"ipconfig"});
}

// A COMSPEC that names no program, no file there or a directory, gives way
// to cmd.exe along PATH, as the C runtime's system() has it: the command
// line goes to it, and its cls is the program's own.
TEST(WineClear, AComspecNamingNoProgramGivesWayToCmdExeAlongPath) {
    const std::string cmd = stand_in_named("cmd.exe");
    const std::string directory = cmd.substr(0, cmd.rfind('/'));
    for (const std::string& comspec : {wine_path(directory + "/no-such-shell.exe"), wine_path(directory)}) {
        EXPECT_EQ(walk_through_ipconfig(comspec, wine_path(directory)), std::vector<std::string>{"ipconfig"})
            << comspec;
    }
}

TEST(WineClear, AnotherInterpreterStillGetsEveryCls) {
    const std::string other = stand_in_named("other-shell.exe");
    // Five menus before the command, its own clear, two menus after.
    std::vector<std::string> expected(5, "cls");
    expected.push_back("ipconfig");
    expected.insert(expected.end(), 2, "cls");
    EXPECT_EQ(walk_through_ipconfig(wine_path(other)), expected);
}

TEST(WineClear, ComspecNamingTheProgramItselfStartsNothing) {
    const std::string record = fresh_file_path("record");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_under_wine(wine_path(NETOMIRU_WINDOWS_PROGRAM), record)));
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, "\x1b[B");
    ASSERT_TRUE(wait_for_text(session, "(*)TRACERT")) << session.output;
    send_bytes(session, "q");
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
    // Two menus, both drawn by this one process: a copy would have drawn its own.
    EXPECT_EQ(count_of(session, "ネトミル（ネットワーク）Ver2.00"), 2u) << session.output;
}

}  // namespace
