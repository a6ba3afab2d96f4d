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

namespace {

// Every command line the menus send, with the pages' placeholder for the address.
constexpr const char* command_lines[] = {
    "ping address",   "ping -a address", "tracert address", "tracert -d address", "nslookup address",
    "ipconfig",       "ipconfig/all",    "netstat",         "netstat -a",         "netstat -e",
    "netstat -p tcp", "netstat -p udp",  "netstat -r",
};

constexpr const char* manual_pages[] = {NETOMIRU_DOC_DIR "/netomiru.1.in", NETOMIRU_DOC_DIR "/netomiru.ja.1.in"};

std::string file_text(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The arguments of a macro line: words split at blanks, "..." quoting one.
std::vector<std::string> macro_arguments(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        std::string argument;
        if (line[at] == '"') {
            for (++at; at < line.size() && line[at] != '"'; ++at) argument += line[at];
            ++at;
        } else {
            // "\ " is a blank inside the word.
            for (; at < line.size() && line[at] != ' '; ++at) {
                argument += line[at];
                if (line[at] == '\\' && at + 1 < line.size()) argument += line[++at];
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

// One source line as running text: comments and requests without text give
// nothing; the font macros give their arguments, the alternating ones (.BR,
// .BI, ...) run them together as groff prints them.
std::string line_text(std::string_view line) {
    if (line.starts_with(".\\\"") || line.starts_with("'\\\"")) return "";
    if (!line.starts_with('.')) return std::string(line);
    const std::size_t name_end = std::min(line.find(' '), line.size());
    const std::string_view name = line.substr(1, name_end - 1);
    const std::vector<std::string> arguments = macro_arguments(line.substr(name_end));
    const bool alternating = name.size() == 2 && std::string_view("BIR").find(name[0]) != std::string_view::npos &&
                             std::string_view("BIR").find(name[1]) != std::string_view::npos;
    if (!alternating && name != "B" && name != "I" && name != "SH" && name != "SS" && name != "TP") return "";
    std::string text;
    for (const std::string& argument : arguments) text += (alternating || text.empty() ? "" : " ") + argument;
    return text;
}

// The page's words as a reader sees them: escapes resolved, fonts dropped,
// every run of blanks one blank.
std::string page_text(const std::string& source) {
    std::string joined;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) joined += line_text(line) + "\n";
    std::string text;
    for (std::size_t at = 0; at < joined.size(); ++at) {
        const char c = joined[at];
        if (c == '\\' && at + 1 < joined.size()) {
            const char escape = joined[++at];
            if (escape == 'f') {
                ++at;  // \fB, \fI, \fR: the font's letter
            } else if (escape == 'c') {
                if (at + 1 < joined.size() && joined[at + 1] == '\n') ++at;  // joins the next line
            } else if (escape == ' ') {
                text += ' ';
            } else {
                text += escape;  // \- and \e: the character itself
            }
            continue;
        }
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (text.empty() || text.back() == ' ')) continue;
        text += blank ? ' ' : c;
    }
    return text;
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
    for (const char* line : command_lines) {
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

TEST_P(ManualPage, NamesThePackagesOfEveryTool) {
    for (const char* line : command_lines) {
        SCOPED_TRACE(line);
        for (const std::string& package : packages_of(*translate_command_line(line))) {
            EXPECT_TRUE(names(text, package)) << package;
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
    };
    for (const reading_case& test : cases) {
        SCOPED_TRACE(test.source);
        EXPECT_EQ(page_text(test.source), test.text);
    }
}

}  // namespace
