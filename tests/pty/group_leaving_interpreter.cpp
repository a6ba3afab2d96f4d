// A stand-in for a command interpreter that moves into a process group of
// its own, as a job-control shell or a full-screen tool does, named by
// COMSPEC in the tests. Called as "interpreter /c LINE"; "cls" does nothing.
// NETOMIRU_TEST_GROUP_ACTION says what it does from its own group:
//   take  makes its group the terminal's foreground and ends without
//         giving the terminal back;
//   read  reads a line from /dev/tty without taking the terminal (so the
//         terminal stops it with SIGTTIN until someone hands it over), and
//         writes it back as "read [LINE]".
// When NETOMIRU_TEST_GATE names a file, it first writes "waiting" and waits
// for that file to exist.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[2], "cls") == 0) return 0;
    const char* action = std::getenv("NETOMIRU_TEST_GROUP_ACTION");
    if (action == nullptr) return 2;
    const int terminal = open("/dev/tty", O_RDWR);
    if (terminal < 0 || setpgid(0, 0) != 0) return 3;
    if (std::strcmp(action, "take") == 0) {
        std::signal(SIGTTOU, SIG_IGN);
        if (tcsetpgrp(terminal, getpid()) != 0) return 4;
        std::printf("took the terminal\n");
        return 0;
    }
    if (const char* gate = std::getenv("NETOMIRU_TEST_GATE")) {
        std::printf("waiting\n");
        std::fflush(stdout);
        while (access(gate, F_OK) != 0) poll(nullptr, 0, 10);
    }
    std::printf("reading from group %d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    std::string line;
    char byte = 0;
    while (read(terminal, &byte, 1) == 1 && byte != '\n' && byte != '\r') line += byte;
    std::printf("read [%s]\n", line.c_str());
    return 0;
}
