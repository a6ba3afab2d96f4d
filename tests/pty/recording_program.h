// The built program as the pty tests start it with the recording interpreter.
#pragma once

#include <string>

#include "pty_session.h"
#include "test_environment.h"

// The program with the recording interpreter as COMSPEC, which notes every
// command line it gets in the file record.
inline pty_options program_recording_into(const std::string& record) {
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = test_environment();
    options.environment.push_back(std::string("COMSPEC=") + NETOMIRU_RECORDING_INTERPRETER);
    options.environment.push_back("NETOMIRU_TEST_RECORD=" + record);
    return options;
}
