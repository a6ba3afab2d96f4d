// One run of one contender: start it, wait for its first complete screen,
// move the marker down to the last item and back up to the first, one key at
// a time, each time waiting for the complete redraw, then end it.
#pragma once

#include <string>
#include <vector>

#include "contenders.h"

struct run_figures {
    bool ok = false;
    std::string failure;  // what went wrong, when not ok
    double start_ms = 0;  // from its execve to the first complete screen
    std::vector<double> key_ms;  // from typing each key to its complete redraw
    long peak_kib = -1;          // ru_maxrss of the program (with what it ran) when it ended
    int unlike_learned = 0;      // screens that differed from the learned ones, timed by quiet instead
};

// The screens a learned_screen contender wrote in a first run: the start, then one per key.
using learned_screens = std::vector<std::string>;

// Runs the contender at path. For a learned_screen contender with no learned
// screens yet, this run learns them: each screen is what came until the
// output went quiet.
run_figures run_contender(const contender& who, const std::string& path, learned_screens& learned);

// How many keys a run types.
int keys_per_run();
