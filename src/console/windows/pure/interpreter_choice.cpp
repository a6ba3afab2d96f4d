#include "console/windows/pure/interpreter_choice.h"

#include <algorithm>

namespace {

constexpr std::wstring_view default_extensions = L".COM;.EXE;.BAT;.CMD";

bool is_separator(wchar_t character) { return character == L'\\' || character == L'/'; }

std::wstring_view without_quotes(std::wstring_view value) {
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') return value.substr(1, value.size() - 2);
    return value;
}

// The last component of a path: what follows its last separator or drive colon.
std::wstring_view file_name(std::wstring_view path) {
    const std::size_t end = path.find_last_of(L"\\/:");
    return end == std::wstring_view::npos ? path : path.substr(end + 1);
}

// The ";"-separated entries, quotes taken off, empty ones left out.
std::vector<std::wstring_view> list_entries(std::wstring_view list) {
    std::vector<std::wstring_view> entries;
    for (;;) {
        const std::size_t end = list.find(L';');
        const std::wstring_view entry = without_quotes(list.substr(0, end));
        if (!entry.empty()) entries.push_back(entry);
        if (end == std::wstring_view::npos) return entries;
        list.remove_prefix(end + 1);
    }
}

wchar_t lower_ascii(wchar_t character) {
    return character >= L'A' && character <= L'Z' ? static_cast<wchar_t>(character - L'A' + L'a') : character;
}

bool equal_without_case(std::wstring_view left, std::wstring_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](wchar_t a, wchar_t b) { return lower_ascii(a) == lower_ascii(b); });
}

}  // namespace

std::vector<std::wstring> command_name_candidates(std::wstring_view name, std::wstring_view search_path,
                                                  std::wstring_view extensions) {
    if (name.empty()) return {};
    std::vector<std::wstring> places;
    if (file_name(name).size() != name.size()) {
        places.emplace_back(name);
    } else {
        for (std::wstring_view directory : list_entries(search_path)) {
            std::wstring place(directory);
            if (!is_separator(place.back())) place += L'\\';
            places.push_back(place + std::wstring(name));
        }
    }
    const bool has_extension = file_name(name).find(L'.') != std::wstring_view::npos;
    const std::vector<std::wstring_view> endings = list_entries(extensions.empty() ? default_extensions : extensions);
    std::vector<std::wstring> candidates;
    for (const std::wstring& place : places) {
        if (has_extension) candidates.push_back(place);
        for (std::wstring_view ending : endings) candidates.push_back(place + std::wstring(ending));
    }
    return candidates;
}

bool is_system_interpreter(std::wstring_view path) { return equal_without_case(file_name(path), L"cmd.exe"); }

interpreter_choice choose_interpreter(std::wstring_view comspec, std::wstring_view search_path,
                                      std::wstring_view extensions, const path_test& is_file,
                                      const path_test& is_this_program) {
    // A COMSPEC that names no file (none there, or a directory) gives way to
    // cmd.exe along PATH, as the C runtime's system() does when it cannot
    // start it.
    for (const std::wstring_view name : {without_quotes(comspec), std::wstring_view(L"cmd.exe")}) {
        for (const std::wstring& candidate : command_name_candidates(name, search_path, extensions)) {
            if (!is_file(candidate)) continue;
            if (is_this_program(candidate)) return {interpreter_kind::this_program, candidate};
            return {is_system_interpreter(candidate) ? interpreter_kind::system : interpreter_kind::other, candidate};
        }
    }
    return {};
}
