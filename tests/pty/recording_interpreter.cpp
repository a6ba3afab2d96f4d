// A stand-in for the command interpreter, named by COMSPEC in the tests.
// Called as "interpreter /c LINE", it appends LINE as one line to the file
// that NETOMIRU_TEST_RECORD names, prints a short line and exits 0. Called in
// any other way, it records the whole call between "<" and ">" instead.
// When NETOMIRU_TEST_MODES names a file, it also appends the local modes
// (c_lflag, in octal) of the terminal it was started on.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void append_line(const char* variable, const std::string& line) {
    const char* path = std::getenv(variable);
    if (path == nullptr) return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string line;
    if (argc == 3 && std::strcmp(argv[1], "/c") == 0) {
        line = argv[2];
    } else {
        line = "<";
        for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
        line += ">";
    }
    append_line("NETOMIRU_TEST_RECORD", line);
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        char octal[32];
        std::snprintf(octal, sizeof octal, "%#o", static_cast<unsigned>(modes.c_lflag));
        append_line("NETOMIRU_TEST_MODES", octal);
    }
    std::printf("[interpreter ran]\n");
    return 0;
}
