// The web addresses the app opens: the maker's page (iOS's Exit row and the app's end there) and the
// app's pages in the two stores (the rating prompt). They are settings, not code: each is read from
// `links.ini` in the storage folder (section Links: maker_site, android_store, ios_store) when that
// file has it, and is otherwise the built-in default.
#pragma once
#include <string>

namespace shell {

std::string maker_site();
std::string android_store_page();
std::string ios_store_page();

}  // namespace shell
