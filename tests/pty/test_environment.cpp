/*
 * Gives tests a private directory, an environment for the programs they start, and a check of
 * terminal modes. Paths hang on run_directory(), which makes the directory at its first call and
 * registers its removal at exit; home_directory() and fresh_file_path() go through it, and
 * test_environment() through home_directory(). The mode check is one table of properties, walked
 * by faults_of() for both public functions: mode_faults() applies the whole table,
 * local_mode_faults() just the rows about local flags. An empty result means that no row failed.
 */
#include "test_environment.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Set by run_directory() before it registers the exit handler, so the handler finds the maker's
// pid here.
pid_t run_directory_owner = 0;

// At exit, in the process that made the directory: a child that ends
// through exit() between fork and exec must not remove it under the run.
void remove_run_directory() {
    // A forked child inherits both the handler and this variable, but its own pid differs, so it
    // leaves the directory alone.
    if (getpid() != run_directory_owner) return;
    std::error_code ignored;  // nothing more to do at exit if it fails
    std::filesystem::remove_all(run_directory(), ignored);
}

}  // namespace

// Never destroyed: the handler that removes the directory runs after the
// destructors of statics made later than it was registered.
const std::string& run_directory() {
    // The initializer runs once, even with several threads calling; if it throws, the next call
    // tries again.
    static const std::string* const directory = [] {
        // An unset, empty or relative TMPDIR gives /tmp, so the path is absolute and holds for
        // programs that run in another working directory.
        const char* base = std::getenv("TMPDIR");
        auto* name = new std::string(std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                                     "/netomiru-tests.XXXXXX");
        // mkdtemp replaces the six X's inside the string itself, so *name is the real path
        // afterwards.
        if (mkdtemp(name->data()) == nullptr) throw std::runtime_error("cannot make a directory like " + *name);
        run_directory_owner = getpid();
        std::atexit(remove_run_directory);
        return name;
    }();
    return *directory;
}

const std::string& home_directory() {
    static const std::string directory = [] {
        std::string home = run_directory() + "/home";
        std::filesystem::create_directory(home);
        return home;
    }();
    return directory;
}

std::vector<std::string> test_environment(const std::string& lang) {
    std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "TERM=xterm", "HOME=" + home_directory()};
    if (!lang.empty()) environment.push_back("LANG=" + lang);
    // Passed on so that a sanitizer build of the started program obeys the same options; a
    // variable that is not set here is left out.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

std::string fresh_file_path(const std::string& name) {
    // The number keeps paths apart when the same name is asked for twice: "commands" may give
    // 0_commands, then 1_commands. Nothing is created here.
    static std::atomic<int> counter{0};
    return run_directory() + "/" + std::to_string(counter++) + "_" + name;
}

std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

namespace {

// The output flags that change the bytes written: the CR and LF rules, upper
// case, delays and fills, tab expansion.
constexpr tcflag_t output_byte_changes = ONLCR | OCRNL | ONOCR | ONLRET | OLCUC | OFILL | OFDEL | NLDLY | CRDLY |
                                         TABDLY | BSDLY | VTDLY | FFDLY;
// Flags with rows of their own in the table. The "as found" rows compare the complement of these
// sets, so a flag added here needs a row that checks it.
constexpr tcflag_t local_flags_named = ECHO | ICANON | ISIG | IEXTEN;
constexpr tcflag_t input_flags_named = IXON | ICRNL | INLCR | IGNCR | ISTRIP;

bool off(tcflag_t flags, tcflag_t bits) { return (flags & bits) == 0; }
bool as_found(tcflag_t found, tcflag_t flags, tcflag_t bits) { return (found & bits) == (flags & bits); }

// VMIN and VTIME are skipped because another row fixes their values; VSUSP is skipped in tool mode
// alone, where it must be disabled, while in key mode it has to match what was found.
bool other_characters_as_found(terminal_mode mode, const termios& found, const termios& modes) {
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (i == VMIN || i == VTIME || (mode == terminal_mode::tool && i == VSUSP)) continue;
        if (found.c_cc[i] != modes.c_cc[i]) return false;
    }
    return true;
}

// One requirement: holds returns true when modes meet it. The lambdas capture nothing, so they
// convert to plain function pointers and the table can be constexpr.
struct mode_property {
    const char* name;
    bool local;  // of c_lflag alone
    bool (*holds)(terminal_mode mode, const termios& found, const termios& modes);
};

constexpr mode_property mode_properties[] = {
    {"echo off", true, [](terminal_mode, const termios&, const termios& m) { return off(m.c_lflag, ECHO); }},
    {"canonical (line editing) off", true,
     [](terminal_mode, const termios&, const termios& m) { return off(m.c_lflag, ICANON); }},
    {"signal keys (ISIG) off in key mode, as found in tool mode", true,
     [](terminal_mode mode, const termios& f, const termios& m) {
         return mode == terminal_mode::key ? off(m.c_lflag, ISIG) : as_found(f.c_lflag, m.c_lflag, ISIG);
     }},
    {"IEXTEN off (Ctrl+V and Ctrl+O are keys)", true,
     [](terminal_mode, const termios&, const termios& m) { return off(m.c_lflag, IEXTEN); }},
    {"the other local flags as found", true,
     [](terminal_mode, const termios& f, const termios& m) {
         return as_found(f.c_lflag, m.c_lflag, ~local_flags_named);
     }},
    {"flow control (IXON) off: Ctrl+S and Ctrl+Q are keys", false,
     [](terminal_mode, const termios&, const termios& m) { return off(m.c_iflag, IXON); }},
    {"keys uncooked: Enter stays 13, Ctrl+J 10, every byte whole (no ICRNL, INLCR, IGNCR, ISTRIP)", false,
     [](terminal_mode, const termios&, const termios& m) { return off(m.c_iflag, ICRNL | INLCR | IGNCR | ISTRIP); }},
    {"the other input flags as found", false,
     [](terminal_mode, const termios& f, const termios& m) {
         return as_found(f.c_iflag, m.c_iflag, ~input_flags_named);
     }},
    {"no output flag that changes bytes, but ONLCR in tool mode", false,
     [](terminal_mode mode, const termios&, const termios& m) {
         // ONLCR is let through here in tool mode, and the next row demands it; in key mode it
         // must be off like the rest of the set.
         const tcflag_t kept = mode == terminal_mode::tool ? tcflag_t{ONLCR} : tcflag_t{0};
         return off(m.c_oflag, output_byte_changes & ~kept);
     }},
    {"OPOST and ONLCR on in tool mode: a tool's LF reaches the screen as CR LF", false,
     [](terminal_mode mode, const termios&, const termios& m) {
         return mode == terminal_mode::key || (m.c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR);
     }},
    {"the other output flags as found (OPOST too, in key mode)", false,
     [](terminal_mode mode, const termios& f, const termios& m) {
         // OPOST joins the excluded bits in tool mode, since the row above requires it on whatever
         // was found; in key mode it is compared with the found value.
         return as_found(f.c_oflag, m.c_oflag,
                         ~(output_byte_changes | (mode == terminal_mode::tool ? tcflag_t{OPOST} : tcflag_t{0})));
     }},
    {"one byte at a time: VMIN 1, VTIME 0", false,
     [](terminal_mode, const termios&, const termios& m) { return m.c_cc[VMIN] == 1 && m.c_cc[VTIME] == 0; }},
    {"the suspend key (VSUSP) off in tool mode", false,
     [](terminal_mode mode, const termios&, const termios& m) {
         return mode == terminal_mode::key || m.c_cc[VSUSP] == _POSIX_VDISABLE;
     }},
    {"the other control characters as found", false, other_characters_as_found},
    {"the control flags and speeds as found", false,
     [](terminal_mode, const termios& f, const termios& m) {
         return f.c_cflag == m.c_cflag && cfgetispeed(&f) == cfgetispeed(&m) && cfgetospeed(&f) == cfgetospeed(&m);
     }},
};

// Goes through the whole table without stopping at the first failure, so one report shows every
// property that does not hold.
std::string faults_of(terminal_mode mode, const termios& found, const termios& modes, bool local_only) {
    std::string faults;
    for (const mode_property& property : mode_properties) {
        if (local_only && !property.local) continue;
        if (property.holds(mode, found, modes)) continue;
        // With 32-bit flags each octal number takes at most 12 characters: 72 for six, 19 for the
        // text around them and 1 for the terminator make 92.
        char flags[96];
        std::snprintf(flags, sizeof flags, " (found %#lo %#lo %#lo, now %#lo %#lo %#lo)",
                      static_cast<unsigned long>(found.c_iflag), static_cast<unsigned long>(found.c_oflag),
                      static_cast<unsigned long>(found.c_lflag), static_cast<unsigned long>(modes.c_iflag),
                      static_cast<unsigned long>(modes.c_oflag), static_cast<unsigned long>(modes.c_lflag));
        faults += std::string(mode == terminal_mode::key ? "key" : "tool") + " mode: " + property.name + flags + "\n";
    }
    return faults;
}

}  // namespace

std::string mode_faults(terminal_mode mode, const termios& found, const termios& modes) {
    return faults_of(mode, found, modes, false);
}

std::string local_mode_faults(terminal_mode mode, const termios& found, const std::string& recorded) {
    // The record holds the local flags alone, so the other fields are copied from found and the
    // rows about them are left out by the last argument below.
    termios modes = found;
    std::size_t used = 0;
    try {
        // Base 8 accepts the leading 0 that "%#o" writes. stoul throws invalid_argument when there
        // is no number and out_of_range when it is too large, both kinds of logic_error.
        modes.c_lflag = static_cast<tcflag_t>(std::stoul(recorded, &used, 8));
    } catch (const std::logic_error&) {
        used = 0;
    }
    // The whole string must be the number: "0105" uses 4 of 4 characters and passes, "0105x" uses
    // 4 of 5 and is reported as a fault, not as modes.
    if (used == 0 || used != recorded.size()) return "not local flags in octal: \"" + recorded + "\"\n";
    return faults_of(mode, found, modes, true);
}
