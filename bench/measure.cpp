#include "measure.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

#include "pty_program.h"
#include "screen_checks.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds screen_deadline{10000};  // a screen that has not come by then is a failure
constexpr milliseconds quiet_span{250};         // no output for this long: a screen is finished

// Down one item and back, then down to the last item and up again to the
// first: every key moves the marker.
std::vector<char> key_directions() {
    std::vector<char> directions = {'B', 'A'};
    directions.insert(directions.end(), menu_item_count - 1, 'B');
    directions.insert(directions.end(), menu_item_count - 1, 'A');
    return directions;
}

// The first key is not timed. The floor has answered one byte before its
// keys are timed (its echo shows that it is ready), and a program's first
// answer is slower than the ones after it; so every contender answers one key
// first. The floor's is that byte, the others' the first down key.
constexpr std::size_t untimed_keys = 1;

double milliseconds_between(bench_clock::time_point from, bench_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// What makes the screen after one step complete.
struct awaited_screen {
    int marked = 0;             // netomiru_menu: the marked item
    std::string typed;          // echo: the bytes that must come back
    std::string* learned = nullptr;  // learned_screen: the bytes, or empty to learn them now
};

// Reads until the output since `from` satisfies the condition. Returns false at the deadline.
template <typename Condition>
bool read_until(pty_session& program, std::size_t from, Condition complete) {
    const auto end = bench_clock::now() + screen_deadline;
    while (!complete(std::string_view(program.output).substr(from))) {
        const auto left = std::chrono::duration_cast<milliseconds>(end - bench_clock::now());
        if (left <= milliseconds(0) || program.output_ended) return false;
        read_output(program, left);
    }
    return true;
}

// Reads until the output since `from` is not empty and has been quiet for quiet_span.
bool read_until_quiet(pty_session& program, std::size_t from) {
    if (!read_until(program, from, [](std::string_view since) { return !since.empty(); })) return false;
    while (read_output(program, quiet_span)) {
    }
    return true;
}

// Waits for the complete screen; `done` is when its last bytes came.
bool wait_for_screen(pty_session& program, std::size_t from, const contender& who, awaited_screen& awaited,
                     run_figures& figures, bench_clock::time_point& done) {
    bool complete = false;
    switch (who.rule) {
    case completion::netomiru_menu:
    case completion::first_screen:
        complete = read_until(program, from, [&](std::string_view since) {
            return netomiru_menu_complete(since, awaited.marked);
        });
        break;
    case completion::echo:
        complete = read_until(program, from, [&](std::string_view since) {
            return since.find(awaited.typed) != std::string_view::npos;
        });
        break;
    case completion::learned_screen:
        if (awaited.learned->empty()) {
            complete = read_until_quiet(program, from);
            *awaited.learned = program.output.substr(from);
            break;
        }
        learned_match match = learned_match::waiting;
        complete = read_until(program, from, [&](std::string_view since) {
            match = match_learned(since, *awaited.learned);
            return match != learned_match::waiting;
        });
        if (complete && match == learned_match::diverged) {
            ++figures.unlike_learned;
            complete = read_until_quiet(program, from);
        }
        break;
    }
    done = program.last_output_at;
    return complete;
}

// The floor draws no screen: it is ready once stty has made the terminal raw
// and cat echoes a first byte.
bool wait_for_echo_start(pty_session& program, awaited_screen& awaited) {
    const auto end = bench_clock::now() + screen_deadline;
    while (!terminal_is_raw(program)) {
        if (bench_clock::now() >= end) return false;
        const timespec pause{0, 100'000};
        ::nanosleep(&pause, nullptr);  // the change shows on no descriptor
    }
    awaited.typed.assign(1, 'x');  // one byte; a literal here trips a false -Wrestrict in g++ 12
    send_bytes(program, awaited.typed);
    return true;
}

run_figures fail(run_figures& figures, pty_session& program, const std::string& what) {
    finish_program(program, false, milliseconds(2000));
    figures.ok = false;
    figures.failure = what;
    return figures;
}

}  // namespace

int keys_per_run() { return static_cast<int>(key_directions().size() - untimed_keys); }

run_figures run_contender(const contender& who, const std::string& path, learned_screens& learned) {
    run_figures figures;
    const std::vector<char> directions = key_directions();
    if (who.rule == completion::learned_screen && learned.size() != directions.size() + 1)
        learned.assign(directions.size() + 1, "");

    std::vector<std::string> arguments = who.arguments;
    arguments[0] = path;
    pty_session program;
    if (!start_on_pty(program, arguments, contender_environment()))
        return fail(figures, program, "cannot start");

    awaited_screen awaited;
    if (who.rule == completion::learned_screen) awaited.learned = &learned.front();
    if (who.rule == completion::echo && !wait_for_echo_start(program, awaited))
        return fail(figures, program, "the terminal never became raw");
    bench_clock::time_point done;
    if (!wait_for_screen(program, 0, who, awaited, figures, done))
        return fail(figures, program, "no first screen");
    figures.start_ms = milliseconds_between(program.started_at, done);

    // The echo floor's untimed answer was the byte of its start; the start
    // floor takes no keys.
    std::size_t first_key = 0;
    if (who.rule == completion::echo) first_key = untimed_keys;
    if (who.rule == completion::first_screen) first_key = directions.size();
    for (std::size_t i = first_key; i < directions.size(); ++i) {
        awaited.marked += directions[i] == 'B' ? 1 : -1;
        awaited.typed = arrow_key(directions[i], application_cursor_keys(program.output));
        if (who.rule == completion::learned_screen) awaited.learned = &learned[i + 1];
        const std::size_t from = program.output.size();
        const auto typed_at = bench_clock::now();
        send_bytes(program, awaited.typed);
        if (!wait_for_screen(program, from, who, awaited, figures, done))
            return fail(figures, program, "no redraw after key " + std::to_string(i + 1));
        if (i >= untimed_keys) figures.key_ms.push_back(milliseconds_between(typed_at, done));
    }

    send_bytes(program, who.quit_keys);
    figures.peak_kib = finish_program(program, !who.quit_keys.empty(), milliseconds(5000));
    if (figures.peak_kib < 0) return fail(figures, program, "did not end");
    figures.ok = true;
    return figures;
}
