// The README and the manual pages against the program's own menus (walked
// through the scripted console, see program_menus.h): the command table and
// the lists of commands in the README, and in both pages every menu entry,
// every command line and the number of commands; every command has its help
// page, in its own menu and in the help menu. A new screen that one of them forgets fails here,
// naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "manual_page_text.h"
#include "program_menus.h"

namespace {

const std::string readme_path = NETOMIRU_DOC_DIR "/../README.md";
const std::string english_page_path = NETOMIRU_DOC_DIR "/netomiru.1.in";
const std::string japanese_page_path = NETOMIRU_DOC_DIR "/netomiru.ja.1.in";
const std::string windows_readme_path = NETOMIRU_DOC_DIR "/../packaging/windows/README.txt";

std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text without blanks, so that a list broken over lines (Japanese has no
// blanks between words) still reads whole.
std::string without_blanks(const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (std::isspace(static_cast<unsigned char>(c)) == 0) kept += c;
    return kept;
}

const program_menus& menus() {
    static const program_menus walked = walk_program_menus("X");
    return walked;
}

std::vector<std::string> command_names(bool lower_case) {
    std::vector<std::string> names;
    for (const program_menu& menu : menus().command_menus) {
        // A command menu's title starts with its command's name, as its main-menu entry does.
        std::string name = menu.title.substr(0, menu.title.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        if (lower_case) std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        names.push_back(name);
    }
    return names;
}

std::string joined(const std::vector<std::string>& words, const std::string& between, const std::string& last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : i + 1 == words.size() ? last : between) + words[i];
    return text;
}

// The phrases the text does not hold (compared without blanks).
std::vector<std::string> missing(const std::string& text, const std::vector<std::string>& phrases) {
    const std::string compact = without_blanks(text);
    std::vector<std::string> absent;
    for (const std::string& phrase : phrases)
        if (compact.find(without_blanks(phrase)) == std::string::npos) absent.push_back(phrase);
    return absent;
}

// The README's command table: a row, in each language, that names the command line as code.
std::vector<std::string> missing_table_rows(const std::string& readme, const std::vector<std::string>& command_lines) {
    std::vector<std::string> absent;
    for (const std::string& line : command_lines) {
        int rows = 0;
        std::istringstream lines(readme);
        for (std::string row; std::getline(lines, row);)
            if (row.starts_with("| ") && row.find("`" + line + "`") != std::string::npos) ++rows;
        if (rows < 2) absent.push_back(line);
    }
    return absent;
}

// The list of the commands, in both languages.
std::vector<std::string> command_list_faults(const std::string& text) {
    const std::vector<std::string> names = command_names(true);
    std::vector<std::string> faults;
    for (const std::string& list : missing(text, {"（" + joined(names, "・", "・") + "）", joined(names, ", ", " and ")}))
        faults.push_back("the list " + list);
    return faults;
}

// What the README must hold: the table rows and the lists of the commands.
std::vector<std::string> readme_faults(const std::string& readme) {
    std::vector<std::string> faults = missing_table_rows(readme, menus().command_lines);
    for (const std::string& fault : command_list_faults(readme)) faults.push_back(fault);
    return faults;
}

const char* const english_numbers[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
const char* const japanese_numbers[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// What a manual page must hold: every entry of every menu, every command
// line ("address" for the typed one), and the number of commands in words.
std::vector<std::string> page_faults(const std::string& page, bool japanese) {
    const program_menus& walked = menus();
    std::vector<std::string> phrases = walked.main.entries;
    for (const program_menu& menu : walked.command_menus) phrases.insert(phrases.end(), menu.entries.begin(), menu.entries.end());
    for (std::string line : walked.command_lines) {
        if (const std::size_t at = line.find(" X"); at != std::string::npos) line.replace(at, 2, " address");
        phrases.push_back(line);
    }
    const std::vector<std::string> names = command_names(false);
    phrases.push_back(japanese ? joined(names, "・", "・") : joined(names, ", ", " and "));
    const std::size_t count = walked.command_menus.size();
    if (count < std::size(english_numbers))
        phrases.push_back(japanese ? std::string(japanese_numbers[count]) + "つのコマンド"
                                   : std::string(english_numbers[count]) + " command");
    std::vector<std::string> faults = missing(page_text(page), phrases);
    // A count left from before a screen was added reads wrong even beside the right one.
    const std::string compact = without_blanks(page_text(page));
    for (std::size_t other = 0; other < std::size(english_numbers); ++other) {
        const std::string stale = japanese ? std::string(japanese_numbers[other]) + "つのコマンド"
                                           : std::string(english_numbers[other]) + "command";
        if (other != count && compact.find(stale) != std::string::npos) faults.push_back("no other count: " + stale);
    }
    return faults;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string listed(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

TEST(ProgramMenus, AreFoundByTheWalk) {
    // The walk itself: what the documents are held to must not come out empty.
    EXPECT_GE(menus().main.entries.size(), menus().command_menus.size() + 3);  // help, about, quit
    EXPECT_FALSE(menus().command_menus.empty());
    EXPECT_FALSE(menus().help.entries.empty());
    EXPECT_FALSE(menus().help.pages.empty());
    EXPECT_NE(std::find(menus().command_lines.begin(), menus().command_lines.end(), "ping X"), menus().command_lines.end());
    EXPECT_NE(std::find(menus().command_lines.begin(), menus().command_lines.end(), "netstat -p udp"),
              menus().command_lines.end());
}

TEST(Documents, TheReadmeHasARowForEveryCommandLineAndListsEveryCommand) {
    const std::string readme = file_text(readme_path);
    ASSERT_FALSE(readme.empty()) << "cannot read " << readme_path;
    EXPECT_TRUE(readme_faults(readme).empty()) << readme_path << " lacks:" << listed(readme_faults(readme));
}

TEST(Documents, TheWindowsPackagesReadmeListsEveryCommand) {
    const std::string readme = file_text(windows_readme_path);
    ASSERT_FALSE(readme.empty()) << "cannot read " << windows_readme_path;
    EXPECT_TRUE(command_list_faults(readme).empty()) << windows_readme_path << " lacks:" << listed(command_list_faults(readme));
}

TEST(Documents, EachManualPageNamesEveryEntryEveryCommandLineAndTheNumberOfCommands) {
    for (const auto& [path, japanese] : {std::pair{english_page_path, false}, std::pair{japanese_page_path, true}}) {
        const std::string page = file_text(path);
        ASSERT_FALSE(page.empty()) << "cannot read " << path;
        EXPECT_TRUE(page_faults(page, japanese).empty()) << path << " lacks:" << listed(page_faults(page, japanese));
    }
}

// The help texts: each command menu shows a page headed 「NAME」, and the help
// menu has an entry naming the command that shows that same page.
TEST(HelpTexts, EveryCommandHasItsPageInItsMenuAndInTheHelpMenu) {
    const std::vector<std::string> names = command_names(false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string heading = "「" + names[i] + "」";
        const std::vector<std::string>& pages = menus().command_menus[i].pages;
        const auto page = std::find_if(pages.begin(), pages.end(),
                                       [&](const std::string& text) { return text.find(heading) != std::string::npos; });
        ASSERT_NE(page, pages.end()) << "src/screens/help_pages.cpp: the " << names[i] << " menu shows no page headed " << heading;
        const std::vector<std::string>& entries = menus().help.entries;
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [&](const std::string& entry) { return entry.find(names[i]) != std::string::npos; }))
            << "src/app/help_menu.cpp: no help entry names " << names[i];
        const std::vector<std::string>& help_pages = menus().help.pages;
        EXPECT_NE(std::find(help_pages.begin(), help_pages.end(), *page), help_pages.end())
            << "src/app/help_menu.cpp: the help menu does not show the page of " << names[i];
    }
}

// The checks themselves, on the real documents with one row or one entry left out.
TEST(DocumentChecks, CatchARowOrAnEntryLeftOut) {
    std::string readme = file_text(readme_path);
    for (const std::string row : {"| `tracert -d X` |", "| `tracert -d X` |"}) readme.erase(readme.find(row), row.size());
    EXPECT_EQ(readme_faults(readme), std::vector<std::string>{"tracert -d X"});

    std::string readme_list = file_text(readme_path);
    readme_list.erase(readme_list.find("・netstat"), std::string("・netstat").size());
    EXPECT_EQ(readme_faults(readme_list).size(), 1u) << listed(readme_faults(readme_list));

    std::string page = file_text(english_page_path);
    const std::string entry = menus().command_menus.front().entries.front();
    replace_all(page, entry, "");
    EXPECT_EQ(page_faults(page, false), std::vector<std::string>{entry});

    std::string counted = file_text(japanese_page_path);
    replace_all(counted, "五つのコマンド", "六つのコマンド");
    EXPECT_EQ(page_faults(counted, true), (std::vector<std::string>{"五つのコマンド", "no other count: 六つのコマンド"}));
}

}  // namespace
