// The documents against the program's own menus (walked through the scripted
// console, see support/program_menus.h): the command table and the lists of
// commands in the README; in both manual pages every menu entry, every
// command line, the list of commands in DESCRIPTION and the number of
// commands; the package's description; the counts in the guides; the pseudo
// console's walk; every command has its help page, in its own menu and in the
// help menu. A new screen that one of them forgets fails here, naming the
// file and the text it lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "manual_page_text.h"
#include "support/program_menus.h"

namespace {

const std::string readme_path = NETOMIRU_DOC_DIR "/../README.md";
const std::string english_page_path = NETOMIRU_DOC_DIR "/netomiru.1.in";
const std::string japanese_page_path = NETOMIRU_DOC_DIR "/netomiru.ja.1.in";
const std::string windows_readme_path = NETOMIRU_DOC_DIR "/../packaging/windows/README.txt";
const std::string packaging_path = NETOMIRU_DOC_DIR "/../cmake/packaging.cmake";
const std::string architecture_path = NETOMIRU_DOC_DIR "/ARCHITECTURE.md";
const std::string developing_path = NETOMIRU_DOC_DIR "/DEVELOPING.md";
const std::string pseudo_console_walk_path = NETOMIRU_DOC_DIR "/../tests/windows/pseudo_console_test.cpp";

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

const char* const english_numbers[] = {"no",    "one",  "two", "three",  "four",   "five",  "six",
                                       "seven", "eight", "nine", "ten", "eleven", "twelve"};
const char* const japanese_numbers[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};

// A count in words in a text: the phrase with the right number (the form's
// "{}" replaced by it), and no other number in its place, since a count left
// from before a screen was added reads wrong even beside the right one.
std::vector<std::string> count_faults(const std::string& text, const std::string& form, std::size_t count, bool japanese) {
    const auto& numbers = japanese ? japanese_numbers : english_numbers;
    const auto with = [&](std::size_t number) {
        std::string phrase = form;
        return phrase.replace(phrase.find("{}"), 2, numbers[number]);
    };
    std::vector<std::string> faults;
    if (count >= std::size(english_numbers)) return {"a count in words beyond twelve: " + with(0)};
    const std::string compact = without_blanks(text);
    if (compact.find(without_blanks(with(count))) == std::string::npos) faults.push_back(with(count));
    for (std::size_t other = 0; other < std::size(english_numbers); ++other) {
        // Japanese numbers are no words: 十 is the start of 十一, so the longer ones are taken out first.
        std::string rest = compact;
        for (std::size_t longer = std::size(english_numbers); japanese && longer-- > other + 1;) {
            const std::string phrase = without_blanks(with(longer));
            for (std::size_t at = rest.find(phrase); at != std::string::npos; at = rest.find(phrase)) rest.erase(at, phrase.size());
        }
        if (other != count && rest.find(without_blanks(with(other))) != std::string::npos)
            faults.push_back("no other count: " + with(other));
    }
    return faults;
}

// The list of the commands as running text names them: "ping, tracert … and
// nslookup", 「ping・tracert・…・nslookup」.
std::string command_list(bool japanese, bool lower_case) {
    const std::vector<std::string> names = command_names(lower_case);
    return japanese ? joined(names, "・", "・") : joined(names, ", ", " and ");
}

// What a manual page must hold: every entry of every menu, every command
// line ("address" for the typed one), the list of the commands in
// DESCRIPTION and in MENUS AND COMMANDS, and the number of commands in words.
std::vector<std::string> page_faults(const std::string& page, bool japanese) {
    const program_menus& walked = menus();
    std::vector<std::string> phrases = walked.main.entries;
    for (const program_menu& menu : walked.command_menus) phrases.insert(phrases.end(), menu.entries.begin(), menu.entries.end());
    for (std::string line : walked.command_lines) {
        if (const std::size_t at = line.find(" X"); at != std::string::npos) line.replace(at, 2, " address");
        phrases.push_back(line);
    }
    phrases.push_back(command_list(japanese, false));
    std::vector<std::string> faults = missing(page_text(page), phrases);
    const std::string description = page_section(page, japanese ? "説明" : "DESCRIPTION");
    for (const std::string& list : missing(page_text(description), {command_list(japanese, true)}))
        faults.push_back((japanese ? "説明: " : "DESCRIPTION: ") + list);
    for (const std::string& count :
         count_faults(page_text(page), japanese ? "{}つのコマンド" : "{} command", walked.command_menus.size(), japanese))
        faults.push_back(count);
    return faults;
}

// The package's description (cmake/packaging.cmake): the list of the commands in both languages.
std::vector<std::string> package_description_faults(const std::string& packaging) {
    return missing(packaging, {command_list(false, true), "（" + command_list(true, true) + "）"});
}

// The guides' counts: ARCHITECTURE's command screens and help pages, the
// benchmark's main menu in DEVELOPING (every entry of the program's).
std::vector<std::string> architecture_faults(const std::string& architecture) {
    std::vector<std::string> faults = count_faults(architecture, "{} command screens", menus().command_menus.size(), false);
    for (const std::string& fault : count_faults(architecture, "{} help pages", menus().command_menus.size(), false))
        faults.push_back(fault);
    return faults;
}

std::vector<std::string> developing_faults(const std::string& developing) {
    return count_faults(developing, "{} items", menus().main.entries.size(), false);
}

// The pseudo console's walk through every menu: each command's menu screen
// opened, and the main menu back from the last entry before Quit (the about page).
std::vector<std::string> walk_faults(const std::string& walk) {
    std::vector<std::string> faults;
    for (const std::string& name : command_names(true))
        if (walk.find(name + "_menu_screen(") == std::string::npos) faults.push_back(name + "_menu_screen(");
    const std::string back_from_about = "main_menu_screen(" + std::to_string(menus().main.entries.size() - 2) + ")";
    if (walk.find(back_from_about) == std::string::npos) faults.push_back(back_from_about);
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

// The document at path read, and the faults found in it listed; what says
// which part of it is held to them.
template <typename Faults>
void expect_no_faults(const std::string& path, Faults faults, const std::string& what = "") {
    const std::string text = file_text(path);
    ASSERT_FALSE(text.empty()) << "cannot read " << path;
    const std::vector<std::string> found = faults(text);
    EXPECT_TRUE(found.empty()) << path << what << " lacks:" << listed(found);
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
    expect_no_faults(readme_path, readme_faults);
}

TEST(Documents, TheWindowsPackagesReadmeListsEveryCommand) {
    expect_no_faults(windows_readme_path, command_list_faults);
}

TEST(Documents, EachManualPageNamesEveryEntryEveryCommandLineAndTheNumberOfCommands) {
    for (const auto& [path, japanese] : {std::pair{english_page_path, false}, std::pair{japanese_page_path, true}}) {
        ASSERT_NO_FATAL_FAILURE(
            expect_no_faults(path, [japanese = japanese](const std::string& page) { return page_faults(page, japanese); }));
    }
}

TEST(Documents, ThePackageDescriptionListsEveryCommand) {
    expect_no_faults(packaging_path, package_description_faults, " (CPACK_DEBIAN_PACKAGE_DESCRIPTION)");
}

TEST(Documents, TheGuidesCountTheScreensAndTheMainMenusEntries) {
    ASSERT_NO_FATAL_FAILURE(expect_no_faults(architecture_path, architecture_faults));
    expect_no_faults(developing_path, developing_faults, " (the benchmark's main menu)");
}

TEST(Documents, ThePseudoConsoleWalkOpensEveryCommandMenu) {
    expect_no_faults(pseudo_console_walk_path, walk_faults, " (PseudoConsole.EveryMenuAndPageAndOutWithStatusZero)");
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
    // Shown on documents that pass; while they fail, their own faults above say what to do.
    const bool documents_pass = readme_faults(file_text(readme_path)).empty() &&
                                page_faults(file_text(english_page_path), false).empty() &&
                                page_faults(file_text(japanese_page_path), true).empty() &&
                                package_description_faults(file_text(packaging_path)).empty() &&
                                architecture_faults(file_text(architecture_path)).empty() &&
                                walk_faults(file_text(pseudo_console_walk_path)).empty();
    if (!documents_pass) GTEST_SKIP() << "the documents lack what the tests above name";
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

    // The count in words, whatever it is now, made one more.
    const std::size_t count = menus().command_menus.size();
    const std::string right = std::string(japanese_numbers[count]) + "つのコマンド";
    const std::string wrong = std::string(japanese_numbers[count + 1]) + "つのコマンド";
    std::string counted = file_text(japanese_page_path);
    replace_all(counted, right, wrong);
    EXPECT_EQ(page_faults(counted, true), (std::vector<std::string>{right, "no other count: " + wrong}));

    std::string described = file_text(english_page_path);
    const std::string first = command_names(true).front();
    described.replace(described.find(".BR " + first + " ,"), first.size() + 6, "");
    EXPECT_EQ(page_faults(described, false), std::vector<std::string>{"DESCRIPTION: " + command_list(false, true)});

    std::string packaging = file_text(packaging_path);
    const std::string second = command_names(true)[1] + "・";
    packaging.erase(packaging.find(second), second.size());
    EXPECT_EQ(package_description_faults(packaging), std::vector<std::string>{"（" + command_list(true, true) + "）"});

    const std::string architecture = file_text(architecture_path);
    const std::string screens = std::string(english_numbers[count]) + " command screens";
    std::string more_screens = architecture;
    replace_all(more_screens, screens, std::string(english_numbers[count + 1]) + " command screens");
    EXPECT_EQ(architecture_faults(more_screens),
              (std::vector<std::string>{screens, "no other count: " + std::string(english_numbers[count + 1]) + " command screens"}));

    std::string walk = file_text(pseudo_console_walk_path);
    replace_all(walk, command_names(true).back() + "_menu_screen(", "other_menu_screen(");
    EXPECT_EQ(walk_faults(walk), std::vector<std::string>{command_names(true).back() + "_menu_screen("});
}

}  // namespace
