// Drives the console operations on a real console, for the tests that run it
// in a terminal: runs a command before the first read, so keys typed as
// "keys:" appears wait for it; prints "key N" for every code read_key gives
// until the key "x", then "token T" for the first token of a line, runs one
// command, and prints the next token, which must come from the next line.
#include <string>

#include "console/console.h"

int main() {
    if (!console_start()) return 1;
    write_line("keys:");
    run_command("echo before the first read");
    // "x" ends the keys, but not as the second code of a two-code key (Alt+1 is 0, 120).
    for (int previous = -1, code = read_key(); code != 'x' || previous == 0; previous = code, code = read_key()) {
        write_line(("key " + std::to_string(code)).c_str());
    }
    write_line("line:");
    std::string token;
    if (read_token(token)) write_line(("token " + token).c_str());
    run_command("echo command ran");
    if (read_token(token)) write_line(("token " + token).c_str());
    write_line("done");
    console_stop();
    return 0;
}
