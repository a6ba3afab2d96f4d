// The built program as the pty tests start it: with a given environment, or with the recording interpreter.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pty_session.h"
#include "test_environment.h"

// The built program with this whole environment, on the terminal.
inline pty_options program_with(std::vector<std::string> environment) {
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = std::move(environment);
    return options;
}

// The program with the recording interpreter as COMSPEC, which notes every
// command line it gets in the file record.
inline pty_options program_recording_into(const std::string& record) {
    pty_options options = program_with(test_environment());
    options.environment.push_back(std::string("COMSPEC=") + NETOMIRU_RECORDING_INTERPRETER);
    options.environment.push_back("NETOMIRU_TEST_RECORD=" + record);
    return options;
}
