// What the phone's system offers the app beyond drawing and sound: the store's rating prompt and
// opening a web page. There is no store on this platform layer: a rating prompt is recorded (and on a
// desktop nothing happens at all, as there). Web pages open through SDL where the system can.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct SystemRequest {
    std::string what;    // "rating" or "url"
    std::string detail;  // the question and the store page, or the address
    uint64_t frame;
};

// Opens the address in the system's browser (not in headless runs); recorded either way.
bool open_url(const std::string& url);
// Asks the store's rating prompt on Android and iOS; false (nothing happens) elsewhere.
bool rating_prompt(const std::string& question, const std::string& yes, const std::string& no,
                   const std::string& store_page);
const std::vector<SystemRequest>& system_requests();
void system_requests_clear();

}  // namespace plat
