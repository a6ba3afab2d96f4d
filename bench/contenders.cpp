/*
 * Builds the table of programs the benchmark drives and settles which executable each name stands
 * for. The lookup walks the same directories that the contenders get as their PATH, so the file
 * the benchmark starts is the one that a started program would find by that name.
 */
#include "contenders.h"

#include <unistd.h>

#include <cstdlib>

#include "screen_checks.h"

namespace {

constexpr const char* search_path = "/usr/local/bin:/usr/bin:/bin";

// `dialog --menu` and `whiptail --menu` showing the same title and items,
// without the tag column; Enter picks the marked item and ends them.
std::vector<std::string> menu_widget(const char* program, const char* no_tags_option) {
    // A menu height of 8 gives all eight items a row, so moving the marker never scrolls the list.
    std::vector<std::string> arguments = {program, no_tags_option, "--menu", menu_title, "16", "40", "8"};
    for (int i = 0; i < menu_item_count; ++i) {
        // The widgets take tag and item in pairs; the tags are plain numbers, hidden by
        // no_tags_option.
        arguments.push_back(std::to_string(i + 1));
        arguments.push_back(menu_items[i]);
    }
    return arguments;
}

}  // namespace

// The echo floor's exec puts cat in the shell's place. With the terminal raw, cat would merely
// echo a quit key, so its quit_keys stay empty and it is hung up.
std::vector<contender> all_contenders(const std::string& program_path, const std::string& start_floor_path) {
    return {
        {"netomiru", {program_path}, completion::netomiru_menu, "q"},
        {"dialog", menu_widget("dialog", "--no-tags"), completion::learned_screen, "\r"},
        {"whiptail", menu_widget("whiptail", "--notags"), completion::learned_screen, "\r"},
        {"start floor", {start_floor_path}, completion::first_screen, "q"},
        {"echo floor", {"sh", "-c", "stty raw -echo; exec cat"}, completion::echo, ""},
    };
}

std::vector<std::string> contender_environment() {
    // HOME names no directory: no dialogrc or other personal settings apply.
    return {std::string("PATH=") + search_path, "TERM=xterm", "LANG=C.UTF-8", "HOME=/nonexistent"};
}

std::string program_path_of(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const std::string directories = search_path;
    // The ends fall at 14, 23 and 28, so `at` runs 0, 15, 24 and then 29, past the size of 28,
    // which ends the loop after /bin.
    for (std::size_t at = 0; at <= directories.size();) {
        std::size_t end = directories.find(':', at);
        if (end == std::string::npos) end = directories.size();
        std::string candidate = directories.substr(at, end - at) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return "";
}
