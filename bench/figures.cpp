/*
 * Turns the collected samples into medians and 90th percentiles, prints one table per figure, then
 * the failures and the verdicts on the goals. A contender without samples is carried through as a
 * null pointer and then as a median of 0, which the printing functions show as a dash or as not
 * measured, so no ratio is ever divided by zero.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A contender counts as measured only with at least one start sample. The pointer leads into `all`
// and holds as long as that vector is unchanged.
const contender_samples* find_named(const std::vector<contender_samples>& all, const std::string& name) {
    for (const contender_samples& samples : all)
        if (samples.name == name && !samples.start_ms.empty()) return &samples;
    return nullptr;
}

// The member pointer picks the figure, so the same code serves start time, key time and memory.
// Null and an empty vector both give 0.
double median_of(const contender_samples* samples, std::vector<double> contender_samples::*figure) {
    return samples == nullptr ? 0 : percentile(samples->*figure, 0.5);
}

// "  0.25x", or blanks when there is nothing to compare with.
std::string ratio_text(double value, double against) {
    if (against <= 0) return "      -";
    char text[32];
    std::snprintf(text, sizeof text, " %6.2fx", value / against);
    return text;
}

// A goal is a limit on value / against: at most, or with `strictly` below.
void print_goal(const char* what, double value, double against, double limit, bool strictly, const char* peer) {
    // Zero here stands for no samples; without this check a missing netomiru figure would give a
    // ratio of 0 and count as met.
    if (against <= 0 || value <= 0) {
        std::printf("  %-42s not measured\n", what);
        return;
    }
    // The unrounded ratio is judged: 1.104 against a limit of 1.1 prints as 1.10x and is still
    // MISSED.
    const double ratio = value / against;
    std::printf("  %-42s %5.2fx %-10s %s\n", what, ratio, peer, (strictly ? ratio < limit : ratio <= limit) ? "met" : "MISSED");
}

}  // namespace

// Takes the samples by value because it sorts them; the caller's vector keeps its order.
double percentile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // For 10, 20, 30, 40 and q = 0.9 the position is 0.9 * 3 = 2.7, so the result lies 0.7 of the
    // way from 30 to 40: 37.
    const double position = q * static_cast<double>(samples.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // At q = 1, or with a single sample, `below` is already the last index; the min keeps `above`
    // inside the vector.
    const std::size_t above = std::min(below + 1, samples.size() - 1);
    const double share = position - static_cast<double>(below);
    return samples[below] + (samples[above] - samples[below]) * share;
}

void print_report(const std::vector<contender_samples>& all) {
    // Each of these is null when that contender gave no samples; its ratios then print as a dash
    // and the rest of the report is unaffected.
    const contender_samples* dialog = find_named(all, "dialog");
    const contender_samples* echo_floor = find_named(all, "echo floor");
    const contender_samples* start_floor = find_named(all, "start floor");
    using figure = std::vector<double> contender_samples::*;
    struct column {
        const char* heading;
        figure samples;
        const char* format;
        // Start time is set against a program that draws the same screen, the other two figures
        // against the bare echo.
        const contender_samples* floor;  // what the "/floor" ratio divides by
        const char* floor_name;
    };
    const column columns[] = {
        {"start to first screen, ms", &contender_samples::start_ms, "%8.2f", start_floor, "start floor"},
        {"key to complete redraw, ms", &contender_samples::key_ms, "%8.3f", echo_floor, "echo floor"},
        {"peak memory (ru_maxrss), KiB", &contender_samples::peak_kib, "%8.0f", echo_floor, "echo floor"},
    };
    for (const column& shown : columns) {
        const contender_samples* floor = shown.floor;
        std::printf("\n%s (/floor: against the %s)\n", shown.heading, shown.floor_name);
        std::printf("  %-18s %8s %8s %8s %8s %8s\n", "program", "median", "p90", "samples", "/dialog", "/floor");
        for (const contender_samples& samples : all) {
            // Key samples outnumber start samples, since one run adds a value for each timed key;
            // the samples column therefore differs between the tables.
            const std::vector<double>& values = samples.*shown.samples;
            if (values.empty() && !samples.start_ms.empty()) continue;  // the start floor takes no keys
            if (values.empty()) {
                std::printf("  %-18s not measured (%s)\n", samples.name.c_str(), samples.last_failure.c_str());
                continue;
            }
            const double median = percentile(values, 0.5);
            std::printf("  %-18s ", samples.name.c_str());
            std::printf(shown.format, median);
            std::printf(" ");
            std::printf(shown.format, percentile(values, 0.9));
            std::printf(" %8zu %s %s\n", values.size(), ratio_text(median, median_of(dialog, shown.samples)).c_str(),
                        ratio_text(median, median_of(floor, shown.samples)).c_str());
        }
    }
    std::printf("\n");
    for (const contender_samples& samples : all) {
        // A program that was not found never ran and has no failed runs, so its reason appears
        // only in the tables above.
        if (samples.failed_runs > 0)
            std::printf("%s: %d failed runs (last: %s)\n", samples.name.c_str(), samples.failed_runs,
                        samples.last_failure.c_str());
        if (samples.unlike_learned > 0)
            std::printf("%s: %d screens unlike the learned ones, timed by quiet instead\n", samples.name.c_str(),
                        samples.unlike_learned);
    }

    // Looked up by its exact name: variants get rows in the tables, while the goals judge the
    // first measured entry called netomiru.
    const contender_samples* netomiru = find_named(all, "netomiru");
    std::printf("\ngoals for netomiru (medians)\n");
    print_goal("start to first screen <= 1.1x start floor", median_of(netomiru, &contender_samples::start_ms),
               median_of(start_floor, &contender_samples::start_ms), 1.1, false, "floor");
    print_goal("key to redraw <= 1.2x echo floor", median_of(netomiru, &contender_samples::key_ms),
               median_of(echo_floor, &contender_samples::key_ms), 1.2, false, "floor");
    // Strict, so a peak equal to dialog's, a ratio of exactly 1.0, misses the goal.
    print_goal("peak memory below dialog", median_of(netomiru, &contender_samples::peak_kib),
               median_of(dialog, &contender_samples::peak_kib), 1.0, true, "dialog");
}
