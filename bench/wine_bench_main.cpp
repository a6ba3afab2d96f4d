// The Windows build under Wine beside a floor: `wine netomiru.exe` and
// `wine netomiru_console_floor.exe` (the least a console program does for a
// key: the same clear, one WriteConsoleW of the same menu) on pseudo-terminals,
// round-robin, and key to complete redraw of each, as a ratio to the floor.
// A screen is complete when the terminal shows it whole: Wine's console
// draws on the terminal as it likes, so the screen is read, not the bytes.
//
//   netomiru_wine_bench [--rounds N] [--program EXE] [--floor EXE] [--wineprefix DIR] [--variant EXE]...
//
// --variant adds another build of netomiru.exe, named by its file name.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "contenders.h"
#include "figures.h"
#include "pty_program.h"
#include "screen_checks.h"
#include "support/terminal_screen.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds screen_deadline{10000};
constexpr int rows = 25;
constexpr int columns = 80;

struct wine_options {
    int rounds = 20;
    std::vector<std::string> programs;  // the floor first, then netomiru and its variants
    std::string wineprefix = NETOMIRU_WINEPREFIX;
};

bool parse_options(int argc, char** argv, wine_options& options) {
    std::string floor = NETOMIRU_CONSOLE_FLOOR;
    std::vector<std::string> programs = {NETOMIRU_WINDOWS_PROGRAM};
    if (argc % 2 == 0) return false;  // options come with a value each
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--rounds") {
            char* end = nullptr;
            const long rounds = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || rounds < 1 || rounds > 100'000) return false;
            options.rounds = static_cast<int>(rounds);
        } else if (option == "--program") {
            programs[0] = value;
        } else if (option == "--floor") {
            floor = value;
        } else if (option == "--wineprefix") {
            options.wineprefix = value;
        } else if (option == "--variant") {
            programs.push_back(value);
        } else {
            return false;
        }
    }
    options.programs = {floor};
    options.programs.insert(options.programs.end(), programs.begin(), programs.end());
    return true;
}

// The main menu as the terminal shows it, with `marked` marked, the rest of the screen blank.
std::vector<std::string> menu_rows(int marked) {
    const std::string rule(38, '-');
    std::string text = rule + "\n" + menu_title + "\n" + rule + "\n";
    for (int i = 0; i < menu_item_count; ++i) {
        if (i == menu_item_count - 3) text += rule + "\n";
        text += std::string(i == marked ? "(*)" : "( )") + menu_items[i] + "\n";
    }
    return rows_of_text(text + rule + "\n", rows);
}

// Reads until the terminal shows the menu with `marked` marked; `done` is
// when the bytes that completed it came.
bool wait_for_menu(pty_session& program, terminal_screen& screen, std::size_t& fed, int marked,
                   bench_clock::time_point& done) {
    const std::vector<std::string> expected = menu_rows(marked);
    const auto end = bench_clock::now() + screen_deadline;
    for (;;) {
        feed_screen(screen, std::string_view(program.output).substr(fed));
        fed = program.output.size();
        if (screen_rows(screen) == expected) {
            done = program.last_output_at;
            return true;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(end - bench_clock::now());
        if (left <= milliseconds(0) || program.output_ended) return false;
        read_output(program, left);
    }
}

double milliseconds_between(bench_clock::time_point from, bench_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One run: start, the first menu, the keys of the POSIX benchmark (down one
// and back, down to the last item, up to the first), each timed to its
// complete screen but the first, then "q". A run that is not `counted` warms up.
bool run_once(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
              bool counted, contender_samples& samples) {
    std::vector<char> directions = {'B', 'A'};
    directions.insert(directions.end(), menu_item_count - 1, 'B');
    directions.insert(directions.end(), menu_item_count - 1, 'A');
    pty_session program;
    bench_clock::time_point done;
    terminal_screen screen = blank_screen(rows, columns);
    std::size_t fed = 0;
    int marked = 0;
    auto failed = [&](const std::string& what) {
        finish_program(program, false, milliseconds(2000));
        samples.failed_runs += counted ? 1 : 0;
        samples.last_failure = what;
        return false;
    };
    if (!start_on_pty(program, arguments, environment)) return failed("cannot start");
    if (!wait_for_menu(program, screen, fed, marked, done)) return failed("no first screen");
    std::vector<double> start_ms = {milliseconds_between(program.started_at, done)};
    std::vector<double> key_ms;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        marked += directions[i] == 'B' ? 1 : -1;
        const auto typed_at = bench_clock::now();
        send_bytes(program, arrow_key(directions[i], application_cursor_keys(program.output)));
        if (!wait_for_menu(program, screen, fed, marked, done)) return failed("no redraw after key " + std::to_string(i + 1));
        if (i > 0) key_ms.push_back(milliseconds_between(typed_at, done));
    }
    send_bytes(program, "q");
    if (finish_program(program, true, milliseconds(5000)) < 0) return failed("did not end");
    if (!counted) return true;
    samples.start_ms.insert(samples.start_ms.end(), start_ms.begin(), start_ms.end());
    samples.key_ms.insert(samples.key_ms.end(), key_ms.begin(), key_ms.end());
    return true;
}

void print_figures(const char* heading, const std::vector<contender_samples>& all,
                   std::vector<double> contender_samples::*figure) {
    std::printf("\n%s\n  %-28s %8s %8s %8s %8s\n", heading, "program", "median", "p90", "samples", "/floor");
    const double floor = percentile(all.front().*figure, 0.5);
    for (const contender_samples& samples : all) {
        const std::vector<double>& values = samples.*figure;
        if (values.empty()) {
            std::printf("  %-28s not measured (%s)\n", samples.name.c_str(), samples.last_failure.c_str());
            continue;
        }
        const double median = percentile(values, 0.5);
        std::printf("  %-28s %8.2f %8.2f %8zu", samples.name.c_str(), median, percentile(values, 0.9), values.size());
        if (floor > 0) std::printf(" %7.2fx", median / floor);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    wine_options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--program EXE] [--floor EXE] [--wineprefix DIR] [--variant EXE]...\n",
                     argv[0]);
        return 2;
    }
    const std::string wine = program_path_of("wine");
    if (wine.empty()) {
        std::fprintf(stderr, "%s: no wine on PATH\n", argv[0]);
        return 1;
    }
    std::vector<std::string> environment = contender_environment();
    environment.push_back("WINEDEBUG=-all");
    environment.push_back("WINEPREFIX=" + options.wineprefix);

    std::vector<contender_samples> samples(options.programs.size());
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i].name = options.programs[i].substr(options.programs[i].rfind('/') + 1);
    std::printf("%d rounds after one warm-up round, each program once per round, under %s; %dx%d, TERM=xterm, LANG=C.UTF-8\n",
                options.rounds, wine.c_str(), columns, rows);
    std::fflush(stdout);
    for (int round = 0; round <= options.rounds; ++round) {
        for (std::size_t turn = 0; turn < samples.size(); ++turn) {
            const std::size_t i = (turn + static_cast<std::size_t>(round)) % samples.size();  // who goes first rotates
            run_once({wine, options.programs[i]}, environment, round > 0, samples[i]);
        }
    }
    print_figures("start to first screen, ms", samples, &contender_samples::start_ms);
    print_figures("key to complete redraw, ms", samples, &contender_samples::key_ms);
    std::printf("\n");
    for (const contender_samples& each : samples) {
        if (each.failed_runs > 0)
            std::printf("%s: %d failed runs (last: %s)\n", each.name.c_str(), each.failed_runs, each.last_failure.c_str());
    }
    const double floor = percentile(samples[0].key_ms, 0.5);
    const double netomiru = percentile(samples[1].key_ms, 0.5);
    std::printf("\ngoal for netomiru.exe (medians)\n");
    if (floor > 0 && netomiru > 0)
        std::printf("  key to redraw <= 1.5x the console floor  %5.2fx %s\n", netomiru / floor,
                    netomiru / floor <= 1.5 ? "met" : "MISSED");
    else
        std::printf("  key to redraw <= 1.5x the console floor  not measured\n");
    return 0;
}
