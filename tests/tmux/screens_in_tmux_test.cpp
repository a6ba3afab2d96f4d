// The program in a real terminal with two screens, tmux: what the person had
// on the terminal before the program, every command's output and report
// line, and the last main menu are in the pane's history after it, each
// once; the menus drawn on the way leave nothing there. A stop, and an end
// by a signal, give the shell its normal screen with the modes as found.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "pty_session.h"
#include "stand_in_tools.h"
#include "test_environment.h"
#include "tmux_terminal.h"

namespace {

constexpr int columns = 80;
constexpr int rows = 25;
const std::string main_menu_title = "ネトミル（ネットワーク）Ver2.00";
const std::string ipconfig_report = "「ipconfig」を実行しました。";

// Each of its runs prints thirty numbered lines naming its arguments: more
// than the window holds, so the run itself scrolls rows into the history.
const char* const numbered_lines_tool =
    "#!/bin/sh\ni=1\nwhile [ $i -le 30 ]; do echo \"out $* #$i\"; i=$((i + 1)); done\n";

std::string shown(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "|\n";
    return text;
}

std::size_t count_lines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Each wanted line once, in this order, among the lines.
void expect_once_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    auto from = lines.begin();
    for (const std::string& line : wanted) {
        EXPECT_EQ(count_lines(lines, line), 1u) << line << " in\n" << shown(lines);
        const auto at = std::find(from, lines.end(), line);
        EXPECT_NE(at, lines.end()) << line << " after the lines before it, in\n" << shown(lines);
        if (at != lines.end()) from = at;
    }
}

std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

bool on_normal_screen(const tmux_terminal& terminal) { return tmux_format(terminal, "#{alternate_on}") == "0"; }

template <typename Wanted>
tmux_screen wait_for_screen(const tmux_terminal& terminal, Wanted wanted) {
    return wait_for_tmux_screen(terminal, wanted, rows);
}

void wait_for_row(const tmux_terminal& terminal, const std::string& text) {
    const auto has_it = [&](const tmux_screen& screen) { return contains_row(screen, text); };
    const tmux_screen screen = wait_for_screen(terminal, has_it);
    ASSERT_TRUE(has_it(screen)) << "waiting for " << text << "; tmux shows\n" << shown(screen.rows);
}

TEST(ScreensInTmux, TheHistoryKeepsWhatWasThereAndEveryRunButNoMenuOnTheWay) {
    stand_in_directory tools;
    add_tool(tools, "ip", numbered_lines_tool);
    tmux_terminal terminal;
    // A shell prints numbered lines, starts the program, and shows it has
    // its terminal back once the program has ended.
    const std::string script = "i=1; while [ $i -le 40 ]; do echo \"before #$i\"; i=$((i + 1)); done; \"$0\"; "
                               "echo 'the shell again'; exec /bin/cat";
    ASSERT_TRUE(start_tmux(terminal, columns, rows, with_path(tmux_program_environment(), tools.path),
                           {"/bin/sh", "-c", script, NETOMIRU_PROGRAM}));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)PING"));
    EXPECT_FALSE(on_normal_screen(terminal)) << "the menus in the alternate screen";
    ASSERT_TRUE(type_in_tmux(terminal, "\x1b[B\x1b[B\r"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)自IPの表示"));
    ASSERT_TRUE(type_in_tmux(terminal, "\r"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "なにかキーを押してください"));
    EXPECT_TRUE(on_normal_screen(terminal)) << "the run in the normal screen";
    ASSERT_TRUE(type_in_tmux(terminal, "x"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)自IPの表示"));
    // A hundred moves of the marker, each a whole screen drawn again.
    std::string moves;
    for (int i = 0; i < 50; ++i) moves += "\x1b[B\x1b[A";
    ASSERT_TRUE(type_in_tmux(terminal, moves + "\x1b[B"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)すべての情報を表示"));
    ASSERT_TRUE(type_in_tmux(terminal, "q"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)IPCONFIG"));
    ASSERT_TRUE(type_in_tmux(terminal, "q"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "the shell again"));
    EXPECT_TRUE(on_normal_screen(terminal));

    const std::vector<std::string> lines = tmux_lines(terminal);
    std::vector<std::string> wanted = numbered("before #", 40);
    for (const std::string& line : numbered("out -brief address show #", 30)) wanted.push_back(line);
    for (const std::string& line : numbered("out route show default #", 30)) wanted.push_back(line);
    wanted.push_back(ipconfig_report);
    wanted.push_back(main_menu_title);
    wanted.push_back("(*)IPCONFIG");
    wanted.push_back("the shell again");
    expect_once_in_order(lines, wanted);
    // No menu of the way there: neither the IPCONFIG menu nor the main menu before the last.
    EXPECT_EQ(count_lines(lines, "IPCONFIG"), 0u) << shown(lines);
    EXPECT_EQ(count_lines(lines, "( )自IPの表示"), 0u) << shown(lines);
    EXPECT_EQ(count_lines(lines, "(*)PING"), 0u) << shown(lines);
    // The last main menu stands whole on the window, the shell's line below it.
    const tmux_screen window = read_tmux_screen(terminal, rows);
    const auto title = std::find(window.rows.begin(), window.rows.end(), main_menu_title);
    ASSERT_NE(title, window.rows.end()) << shown(window.rows);
    const std::vector<std::string> menu_rest = {std::string(38, '-'), "( )PING", "( )TRACERT", "(*)IPCONFIG",
                                                "( )NETSTAT", "( )NSLOOKUP", std::string(38, '-'),
                                                "( )各コマンドのヘルプ", "( )このソフトについて", "( )終了",
                                                std::string(38, '-'), "the shell again"};
    ASSERT_GE(window.rows.end() - title, static_cast<long>(menu_rest.size()) + 1) << shown(window.rows);
    EXPECT_TRUE(std::equal(menu_rest.begin(), menu_rest.end(), title + 1)) << shown(window.rows);
}

// The pid a shell's job wrote to the file, once it has; -1 at the deadline.
pid_t pid_in(const tmux_terminal& terminal, const std::string& file) {
    const auto written = [&](const tmux_screen&) {
        std::ifstream in(file);
        pid_t pid = -1;
        return static_cast<bool>(in >> pid);
    };
    wait_for_screen(terminal, written);
    std::ifstream in(file);
    pid_t pid = -1;
    in >> pid;
    return pid;
}

// A shell with job control, as a person has it: the program started as its
// job, stopped and brought back with fg, and ended by a signal at a menu and
// at the prompt. Each time the shell is on its normal screen with the modes
// it had before the program.
TEST(ScreensInTmux, StopsAndEndsGiveTheShellItsNormalScreenAndModes) {
    tmux_terminal terminal;
    std::vector<std::string> environment = tmux_program_environment();
    environment.push_back("PS1=$ ");
    ASSERT_TRUE(start_tmux(terminal, columns, rows, environment,
                           {"/bin/bash", "--norc", "--noprofile", "--noediting", "-i"}));
    const std::string modes = fresh_file_path("modes");
    const std::string pid_file = fresh_file_path("pid");
    ASSERT_TRUE(type_in_tmux(terminal, "/bin/stty -g > " + modes + "\r"));
    // The same pid as the program: the shell's job is the program itself.
    const std::string start = "/bin/rm -f " + pid_file + "; /bin/sh -c 'echo $$ > " + pid_file + "; exec \"$0\"' " +
                              NETOMIRU_PROGRAM + "\r";
    const std::string check_modes = "[ \"$(/bin/stty -g)\" = \"$(/bin/cat " + modes +
                                    ")\" ] && echo modes-as-found-$((n += 1)) || echo modes-changed\r";

    ASSERT_TRUE(type_in_tmux(terminal, start));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)PING"));
    pid_t program = pid_in(terminal, pid_file);
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, SIGTSTP), 0);
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "Stopped"));
    EXPECT_TRUE(on_normal_screen(terminal)) << "stopped";
    ASSERT_TRUE(type_in_tmux(terminal, check_modes));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "modes-as-found-1"));
    ASSERT_TRUE(type_in_tmux(terminal, "fg\r"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)PING"));
    EXPECT_FALSE(on_normal_screen(terminal)) << "back on the program's screen";
    ASSERT_TRUE(type_in_tmux(terminal, "\x1b[B"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)TRACERT"));

    // An ending signal at a menu.
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "$ "));
    ASSERT_TRUE(type_in_tmux(terminal, check_modes));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "modes-as-found-2"));
    EXPECT_TRUE(on_normal_screen(terminal)) << "ended at a menu";

    // And at the prompt, with a line begun.
    ASSERT_TRUE(type_in_tmux(terminal, start));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)PING"));
    program = pid_in(terminal, pid_file);
    ASSERT_GT(program, 0);
    ASSERT_TRUE(type_in_tmux(terminal, "\r"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "(*)目的のサーバーが稼働状態か調べる"));
    ASSERT_TRUE(type_in_tmux(terminal, "\r12"));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "アドレス:12"));
    ASSERT_EQ(::kill(program, SIGHUP), 0);
    // Typed only once the program has gone: before, its key mode would take the line.
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    while (!process_ended(program) && std::chrono::steady_clock::now() < end) ::poll(nullptr, 0, 10);
    ASSERT_TRUE(process_ended(program)) << "the program outlived SIGHUP";
    ASSERT_TRUE(type_in_tmux(terminal, check_modes));
    ASSERT_NO_FATAL_FAILURE(wait_for_row(terminal, "modes-as-found-3"));
    EXPECT_TRUE(on_normal_screen(terminal)) << "ended at the prompt";
    const std::vector<std::string> lines = tmux_lines(terminal);
    EXPECT_EQ(count_lines(lines, "modes-changed"), 0u) << shown(lines);
    EXPECT_EQ(count_lines(lines, "(*)PING"), 0u) << "no menu reached the shell's screen\n" << shown(lines);
}

}  // namespace
