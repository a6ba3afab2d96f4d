// Whole screens as the program should draw them, built from a few parts so
// that tables of cases stay readable.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern const std::string menu_rule_line;    // 38 hyphens and a line break
extern const std::string report_rule_line;  // 68 hyphens and a line break

// A menu screen: frame, title, items with the rule before the tail, marker.
std::string menu_screen(const std::string& title, const std::vector<std::string>& items, int tail_count, int marked);

// The key pause: report rule and "なにかキーを押してください".
std::string pause_text();

// A page screen: its pieces back to back, then the pause.
std::string page_screen(const std::vector<std::string>& pieces);

// The report of a run: rule and "「LINE」を実行しました。".
std::string report_text(const std::string& command_line);

// What the scripted console shows for a command line that ran.
std::string run_mark(const std::string& command_line);

// Texts and screens compared for EXPECT_PRED_FORMAT2(same_text, shown, expected):
// on a difference the rows of both as text, row by row, where GoogleTest
// would show Japanese as \xE3\x83... escapes. Control characters show as \xNN.
testing::AssertionResult same_text(const char* shown_expression, const char* expected_expression,
                                   const std::string& shown, const std::string& expected);
testing::AssertionResult same_text(const char* shown_expression, const char* expected_expression,
                                   const std::vector<std::string>& shown, const std::vector<std::string>& expected);
