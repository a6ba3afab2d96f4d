/* netomiru's first screen as it reaches the terminal, for the start floor to
   write; the benchmark's tests hold it to the program's main menu. C and C++. */
#ifndef NETOMIRU_BENCH_FIRST_SCREEN_H
#define NETOMIRU_BENCH_FIRST_SCREEN_H

/* The alternate screen, a clear, then the main menu with PING marked. */
static const char first_screen[] =
    "\033[?1049h\033[H\033[2J"
    "--------------------------------------\r\n"
    "ネトミル（ネットワーク）Ver2.00\r\n"
    "--------------------------------------\r\n"
    "(*)PING\r\n"
    "( )TRACERT\r\n"
    "( )IPCONFIG\r\n"
    "( )NETSTAT\r\n"
    "( )NSLOOKUP\r\n"
    "--------------------------------------\r\n"
    "( )各コマンドのヘルプ\r\n"
    "( )このソフトについて\r\n"
    "( )終了\r\n"
    "--------------------------------------\r\n";

#endif
