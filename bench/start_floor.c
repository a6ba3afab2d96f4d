/* The start floor: the least a program must do to show netomiru's first
   screen. It opens the terminal, puts it in key mode (no echo, no line
   editing, no signal keys, the program writing its own CR), writes the main
   menu, exactly the bytes netomiru writes at its start, in one write, then
   waits for one key and puts the terminal back. Linked as netomiru is: the C
   library shared. */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "first_screen.h"

/* Key mode, the screen in one write, one key; then the terminal as found. */
static int show_first_screen(int terminal) {
    struct termios found;
    if (tcgetattr(terminal, &found) != 0) return 1;
    struct termios keys = found;
    keys.c_lflag &= ~(tcflag_t)(ICANON | ECHO | ISIG | IEXTEN);
    keys.c_iflag &= ~(tcflag_t)(IXON | ICRNL);
    keys.c_oflag &= ~(tcflag_t)ONLCR;
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    if (tcsetattr(terminal, TCSANOW, &keys) != 0) return 1;
    const ssize_t written = write(STDOUT_FILENO, first_screen, sizeof first_screen - 1);
    char key = 0;
    const ssize_t got = read(terminal, &key, 1);
    tcsetattr(terminal, TCSANOW, &found);
    return written == (ssize_t)(sizeof first_screen - 1) && got == 1 ? 0 : 1;
}

int main(void) {
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return 1;
    const int status = show_first_screen(terminal);
    close(terminal);
    return status;
}
