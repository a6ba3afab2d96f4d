// Drives the platform console operations one by one from its arguments, so
// that the tests reach read_token and run_command on a real terminal before
// any screen uses them:
//   key        read_key, then prints "key=CODE"
//   token      prints "token?", read_token, then "token=TEXT" or "token=<end>"
//   run:LINE   run_command(LINE), then prints "status=N"
//   clear      clear_screen, and prints nothing
//   stop       console_stop, then prints "stopped" (the driver stops once more at its end)
//   throw      throws an exception that nothing catches (std::terminate)
// Every print goes through write_line. Ends with status 0 after the last
// argument, with status 1 when console_start fails.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/console.h"

// NOLINTNEXTLINE(bugprone-exception-escape): the step "throw" is there to escape
int main(int argc, char** argv) {
    if (!console_start()) return EXIT_FAILURE;
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        std::string result;
        if (step == "key") {
            result = "key=" + std::to_string(read_key());
        } else if (step == "token") {
            write_line("token?");
            std::string token;
            result = "token=" + (read_token(token) ? token : std::string("<end>"));
        } else if (step == "stop") {
            console_stop();
            result = "stopped";
        } else if (step == "throw") {
            throw std::runtime_error("uncaught");
        } else if (step == "clear") {
            clear_screen();
            continue;
        } else if (step.rfind("run:", 0) == 0) {
            result = "status=" + std::to_string(run_command(step.c_str() + 4));
        } else {
            result = "unknown step " + step;
        }
        write_line(result.c_str());
    }
    console_stop();
    return EXIT_SUCCESS;
}
