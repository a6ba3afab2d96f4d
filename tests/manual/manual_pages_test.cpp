// The manual pages say what each menu entry runs, on Windows and on Linux.
// These tests hold them to the built-in interpreter's table, so that a change
// of a native tool or of its options cannot leave the pages behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/posix/pure/command_translation.h"
#include "manual_page_text.h"
#include "support/program_menus.h"

namespace {

// Every command line the menus send, with the pages' placeholder for the address.
const std::vector<std::string>& command_lines() {
    static const std::vector<std::string> lines = walk_program_menus("address").command_lines;
    return lines;
}

constexpr const char* manual_pages[] = {NETOMIRU_DOC_DIR "/netomiru.1.in", NETOMIRU_DOC_DIR "/netomiru.ja.1.in"};

std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool is_word_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '/';
}

// Whether the text holds the phrase as whole words: "ss -t" is not in "ss -tua".
bool names(const std::string& text, const std::string& phrase) {
    for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1)) {
        const std::size_t end = at + phrase.size();
        if ((at == 0 || !is_word_character(text[at - 1])) && (end == text.size() || !is_word_character(text[end])))
            return true;
    }
    return false;
}

std::string joined_words(const program_arguments& arguments) {
    std::string line;
    for (const std::string& word : arguments) line += (line.empty() ? "" : " ") + word;
    return line;
}

std::vector<std::string> packages_of(const command_translation& translation) {
    std::vector<std::string> packages;
    std::string_view rest = translation.packages;
    constexpr std::string_view separator = " または ";
    for (std::size_t end = 0; (end = rest.find(separator)) != std::string_view::npos; rest.remove_prefix(end + separator.size())) {
        packages.emplace_back(rest.substr(0, end));
    }
    packages.emplace_back(rest);
    return packages;
}

class ManualPage : public testing::TestWithParam<const char*> {
protected:
    std::string text = page_text(file_text(GetParam()));
};

TEST_P(ManualPage, NamesEveryCommandLineAndEveryProgramRunForIt) {
    ASSERT_FALSE(text.empty()) << "cannot read " << GetParam();
    for (const std::string& line : command_lines()) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(names(text, line)) << "the command line itself";
        const std::optional<command_translation> translation = translate_command_line(line);
        ASSERT_TRUE(translation.has_value());
        for (const command_steps& steps : translation->alternatives) {
            for (const program_arguments& arguments : steps) {
                EXPECT_TRUE(names(text, joined_words(arguments))) << joined_words(arguments);
            }
        }
    }
}

// The section on packages names every tool the built-in interpreter may run
// and every package it names for them, so a new command's tools are placed there too.
TEST_P(ManualPage, ItsPackagesSectionNamesEveryToolAndEveryPackage) {
    const bool japanese = std::string_view(GetParam()).find(".ja.") != std::string_view::npos;
    const std::string heading = japanese ? "使うパッケージ" : "PACKAGES";
    const std::string packages_section = page_text(page_section(file_text(GetParam()), heading));
    ASSERT_FALSE(packages_section.empty()) << GetParam() << ": no section " << heading;
    for (const std::string& line : command_lines()) {
        SCOPED_TRACE(line);
        const command_translation translation = *translate_command_line(line);
        for (const std::string& package : packages_of(translation)) {
            EXPECT_TRUE(names(packages_section, package)) << GetParam() << ": " << heading << " does not name the package " << package;
        }
        for (const command_steps& steps : translation.alternatives) {
            for (const program_arguments& arguments : steps) {
                EXPECT_TRUE(names(packages_section, arguments.front()))
                    << GetParam() << ": " << heading << " does not name the program " << arguments.front();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, ManualPage, testing::ValuesIn(manual_pages),
                         [](const testing::TestParamInfo<const char*>& page) {
                             return std::string_view(page.param).find(".ja.") != std::string_view::npos
                                        ? std::string("Japanese")
                                        : std::string("English");
                         });

// The reading of the page source itself, on the forms the pages use.
TEST(ManualPageText, NamesOnlyWholeWords) {
    EXPECT_TRUE(names("Linux: ss -t or ss -u", "ss -t"));
    EXPECT_TRUE(names("(ss -tua)", "ss -tua"));
    EXPECT_FALSE(names("Linux: ss -tua", "ss -t"));
    EXPECT_FALSE(names("ipconfig/all", "ipconfig"));
    EXPECT_FALSE(names("class -t", "ss -t"));
}

TEST(ManualPageText, ReadsMacrosEscapesAndJoinedLinesAsGroffPrintsThem) {
    struct reading_case {
        const char* source;
        const char* text;
    };
    const reading_case cases[] = {
        {".BI ping\\ \\-c\\ 4\\ \\-n\\  address\n", "ping -c 4 -n address "},
        {".BI getent\\ hosts\\  address\\c\n, then\n", "getent hosts address, then "},
        {".BR traceroute \" or \" iputils-tracepath\n", "traceroute or iputils-tracepath "},
        {"Linux: \\fBss \\-t\\fR\n.br\nnext\n", "Linux: ss -t next "},
        {".\\\" a comment\n.TH NETOMIRU 1\n.B ip\\ \\-s\\ link\n", "ip -s link "},
        {".RB ( tracepath\\ \\-n\\ \\c\n.IR address )\n", "(tracepath -n address) "},
        {".JA \"終了\" \"[quit]\"\n", "終了 [quit] "},
    };
    for (const reading_case& test : cases) {
        SCOPED_TRACE(test.source);
        EXPECT_EQ(page_text(test.source), test.text);
    }
}

}  // namespace
