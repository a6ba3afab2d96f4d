// Summaries of the measured samples and the report that prints them.
#pragma once

#include <string>
#include <vector>

// The value below which the share q (0..1) of the samples lies, interpolated
// between the two nearest samples; 0 for no samples.
double percentile(std::vector<double> samples, double q);

struct contender_samples {
    std::string name;
    std::vector<double> start_ms;
    std::vector<double> key_ms;
    std::vector<double> peak_kib;
    int failed_runs = 0;
    int unlike_learned = 0;
    std::string last_failure;
};

// Prints the table (medians, 90th percentiles, ratios against "dialog" and
// against a floor: "start floor" for the start, "echo floor" for the rest)
// and whether netomiru meets its goals.
void print_report(const std::vector<contender_samples>& all);
