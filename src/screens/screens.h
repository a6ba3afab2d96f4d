// The command screens opened by the main menu, and the help pages they share
// with the help menu.
#pragma once

#include "ui/screen.h"

// Each runs its menu until "戻る", "q" or "Q", then returns to the caller.
void ping_screen();
void tracert_screen();
void nslookup_screen();
void ipconfig_screen();
void netstat_screen();

extern const page ping_help_page;
extern const page tracert_help_page;
extern const page ipconfig_help_page;
extern const page netstat_help_page;
extern const page nslookup_help_page;
