#include "app/app.h"
#include "screens/screens.h"
#include "ui/screen.h"

void help_menu() {
    // In the order of the main menu; the pages are the ones each screen shows under "ヘルプ".
    constexpr menu_entry entries[] = {
        {"PING", [] { show_page(ping_help_page); }},
        {"TRACERT", [] { show_page(tracert_help_page); }},
        {"IPCONFIG", [] { show_page(ipconfig_help_page); }},
        {"NETSTAT", [] { show_page(netstat_help_page); }},
        {"NSLOOKUP", [] { show_page(nslookup_help_page); }},
        {"戻る", nullptr},
    };
    run_menu("各項目のヘルプ", entries, 1);
}
