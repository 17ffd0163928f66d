/*
 * Appends each accepted request, stamped with the engine's frame number, to one in-process list
 * that callers read back or clear.
 */
#include "platform/engine/system.h"

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"

namespace plat {
namespace {
std::vector<SystemRequest>& log_() {
    static std::vector<SystemRequest> l;
    return l;
}
}  // namespace

bool open_url(const std::string& url) {
    // Recorded before the attempt, so an address that SDL fails to open is still listed.
    log_().push_back({"url", url, engine().frame()});
    if (gfx().headless()) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}

bool rating_prompt(const std::string& question, const std::string& yes, const std::string& no,
                   const std::string& store_page) {
    const SystemType s = engine().system;
    if (s != SystemType::Android && s != SystemType::Ios) return false;
    // Question "Rate?" with "Yes", "No" and page "p" gives "Rate? [Yes / No] p".
    log_().push_back({"rating", question + " [" + yes + " / " + no + "] " + store_page, engine().frame()});
    engine().debug("Rating prompt: " + question);
    return true;
}

const std::vector<SystemRequest>& system_requests() { return log_(); }
void system_requests_clear() { log_().clear(); }

}  // namespace plat
