// The harness itself: the home the programs it starts are given, and a run
// that leaves TMPDIR as it found it, whether its tests pass or fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "console/posix/spawn.h"
#include "test_environment.h"

namespace {

TEST(TestRun, ProgramsGetAWritableHomeOfTheRunsOwn) {
    std::vector<std::string> homes;
    for (const std::string& setting : test_environment()) {
        if (setting.starts_with("HOME=")) homes.push_back(setting.substr(5));
    }
    ASSERT_EQ(homes.size(), 1u);
    const std::string& home = homes.front();
    EXPECT_TRUE(std::filesystem::is_directory(home)) << home;
    EXPECT_EQ(access(home.c_str(), W_OK), 0) << home;
    EXPECT_TRUE(home.starts_with(run_directory() + "/")) << home;
    if (const char* own = std::getenv("HOME")) {
        EXPECT_NE(home, own);
    }
}

// Run by the test below, in a process of its own: leaves a file and a
// directory tree in its run's directory, then passes or fails as told.
TEST(TestRun, DISABLED_MakesFilesAndEnds) {
    std::ofstream(fresh_file_path("file")) << "left here";
    std::filesystem::create_directories(fresh_file_path("directory") + "/inside");
    std::cout << "run directory: " << run_directory() << std::endl;
    if (std::getenv("NETOMIRU_TEST_RUN_FAILS") != nullptr) ADD_FAILURE() << "failing as told";
}

TEST(TestRun, LeavesTmpdirAsFoundPassedOrFailed) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a failed run" : "a passed run");
        const std::string tmpdir = fresh_file_path("tmpdir");
        std::filesystem::create_directory(tmpdir);
        const std::string output = fresh_file_path("output");
        const std::string command = std::string("TMPDIR=\"$1\" ") + (fails ? "NETOMIRU_TEST_RUN_FAILS=1 " : "") +
                                    "exec \"$0\" --gtest_also_run_disabled_tests "
                                    "--gtest_filter=TestRun.DISABLED_MakesFilesAndEnds >\"$2\"";
        const spawn_result run = spawn_and_wait({"/bin/sh", "-c", command, self, tmpdir, output});
        EXPECT_EQ(run.outcome, spawn_outcome::ended);
        EXPECT_EQ(run.status, fails ? 1 : 0);
        bool made_in_tmpdir = false;
        for (const std::string& line : file_lines(output)) {
            made_in_tmpdir = made_in_tmpdir || line.starts_with("run directory: " + tmpdir + "/netomiru-tests.");
        }
        EXPECT_TRUE(made_in_tmpdir) << "the run's directory was not in TMPDIR";
        EXPECT_TRUE(std::filesystem::is_empty(tmpdir)) << tmpdir;
    }
}

}  // namespace
