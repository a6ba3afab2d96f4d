// The application shell: the main menu, with the about page, and the help menu.
#pragma once

// Runs the main menu until "終了", "q" or "Q".
void main_menu();

// Runs the help menu, a page per command, until "戻る", "q" or "Q".
void help_menu();
