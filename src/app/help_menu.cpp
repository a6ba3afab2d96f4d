#include "app/app.h"
#include "screens/screens.h"
#include "ui/screen.h"

namespace {

constexpr const char* help_items[] = {"PING", "TRACERT", "IPCONFIG", "NETSTAT", "NSLOOKUP", "戻る"};
constexpr menu_table help_menu_table = {"各項目のヘルプ", help_items, 6, 1};

}  // namespace

void help_menu() {
    // In the order of the main menu; the pages are the ones each screen shows under "ヘルプ".
    const page pages[] = {ping_help_page, tracert_help_page, ipconfig_help_page, netstat_help_page, nslookup_help_page};
    run_menu(help_menu_table, [&pages](int entry) { show_page(pages[entry]); });
}
