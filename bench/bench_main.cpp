// Runs netomiru, dialog --menu, whiptail --menu, a start floor (a minimal C
// program that shows netomiru's first screen) and a raw-echo floor on
// pseudo-terminals, round-robin so that machine noise falls on all alike,
// and reports start time, key-to-redraw time and peak memory of each.
//
//   netomiru_bench [--rounds N] [--program PATH] [--variant PATH]...
//
// --variant adds another build of netomiru, named by its file name, to
// compare builds in one run.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "contenders.h"
#include "figures.h"
#include "measure.h"

namespace {

struct bench_options {
    int rounds = 100;
    std::string program = NETOMIRU_PROGRAM;
    std::vector<std::string> variants;
};

bool parse_options(int argc, char** argv, bench_options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--rounds" && i + 1 < argc) {
            // strtol, not atoi: "5x" or a number past int is refused, not cut.
            char* end = nullptr;
            const long rounds = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || rounds < 1 || rounds > 1'000'000) return false;
            options.rounds = static_cast<int>(rounds);
        } else if (option == "--program" && i + 1 < argc) {
            options.program = argv[++i];
        } else if (option == "--variant" && i + 1 < argc) {
            options.variants.push_back(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

std::string first_line_with(const char* path, const std::string& prefix) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(line.find(':') + 1);
    return "";
}

std::string load_average() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void print_machine() {
    utsname system{};
    ::uname(&system);
    std::printf("machine: %ld processors online,%s, %s %s\n", ::sysconf(_SC_NPROCESSORS_ONLN),
                first_line_with("/proc/cpuinfo", "model name").c_str(), system.sysname, system.release);
}

}  // namespace

int main(int argc, char** argv) {
    bench_options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--program PATH] [--variant PATH]...\n", argv[0]);
        return 2;
    }
    std::vector<contender> contenders = all_contenders(options.program, NETOMIRU_START_FLOOR);
    for (const std::string& variant : options.variants)
        contenders.push_back({variant.substr(variant.rfind('/') + 1), {variant}, completion::netomiru_menu, "q"});
    std::vector<std::string> paths;
    std::vector<learned_screens> learned(contenders.size());
    std::vector<contender_samples> samples(contenders.size());
    for (std::size_t i = 0; i < contenders.size(); ++i) {
        paths.push_back(program_path_of(contenders[i].arguments[0]));
        samples[i].name = contenders[i].name;
        if (paths[i].empty()) samples[i].last_failure = contenders[i].arguments[0] + " not found";
    }

    print_machine();
    std::printf("load average before: %s\n", load_average().c_str());
    std::printf("%d rounds after one warm-up round, each contender once per round; %d keys per run; "
                "80x25, TERM=xterm, LANG=C.UTF-8\n",
                options.rounds, keys_per_run());
    std::fflush(stdout);

    // Round 0 warms the caches up and learns the screens of dialog and whiptail; it is not counted.
    for (int round = 0; round <= options.rounds; ++round) {
        for (std::size_t turn = 0; turn < contenders.size(); ++turn) {
            const std::size_t i = (turn + static_cast<std::size_t>(round)) % contenders.size();  // who goes first rotates
            if (paths[i].empty()) continue;
            const run_figures run = run_contender(contenders[i], paths[i], learned[i]);
            if (!run.ok) {
                ++samples[i].failed_runs;
                samples[i].last_failure = run.failure;
                if (round == 0) paths[i].clear();  // nothing learned: leave it out
                continue;
            }
            if (round == 0) continue;
            samples[i].start_ms.push_back(run.start_ms);
            samples[i].key_ms.insert(samples[i].key_ms.end(), run.key_ms.begin(), run.key_ms.end());
            samples[i].peak_kib.push_back(static_cast<double>(run.peak_kib));
            samples[i].unlike_learned += run.unlike_learned;
        }
    }

    print_report(samples);
    std::printf("\nload average after: %s\n", load_average().c_str());
    return 0;
}
