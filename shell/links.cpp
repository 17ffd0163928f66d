#include "shell/links.h"

#include "platform/ini.h"
#include "platform/storage.h"

namespace shell {
namespace {

std::string link(const char* key, const char* fallback) {
    if (!plat::file_exists("links.ini")) return fallback;
    plat::IniFile ini;
    if (!ini.open("links.ini")) return fallback;
    std::string v = ini.read_string("Links", key, fallback);
    // Only web pages: anything else in the file is not an address to hand to the system.
    if (v.rfind("https://", 0) != 0 && v.rfind("http://", 0) != 0) v = fallback;
    return v;
}

}  // namespace

std::string maker_site() { return link("maker_site", "https://morvane-games.example/apps"); }
std::string android_store_page() {
    return link("android_store", "https://play.example/store/apps/details?id=example.morvane.baccarat");
}
std::string ios_store_page() { return link("ios_store", "https://apps.example/app/morvane-baccarat"); }

}  // namespace shell
