#include "manual_page_text.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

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
    // The page's own macro JA gives the program's Japanese text or its gloss: both are read.
    if (!alternating && name != "B" && name != "I" && name != "SH" && name != "SS" && name != "TP" && name != "JA")
        return "";
    std::string text;
    for (const std::string& argument : arguments) text += (alternating || text.empty() ? "" : " ") + argument;
    return text;
}

}  // namespace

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


std::string page_section(const std::string& source, const std::string& heading) {
    std::istringstream lines(source);
    std::string text;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH ")) inside = line == ".SH " + heading;
        if (inside) text += line + "\n";
    }
    return text;
}
