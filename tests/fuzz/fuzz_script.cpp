// The play-script parser and the command line on any text: they accept or refuse with a message,
// never with undefined behaviour, and every accepted number is one the run can use (a frame count
// that fits the frame counter, finite coordinates).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_common.h"
#include "platform/engine/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<plat::ScriptCommand> cmds;
    std::string err;
    if (plat::parse_script(text, cmds, err)) {
        for (const plat::ScriptCommand& c : cmds) {
            fuzz::check(std::isfinite(c.a) && std::isfinite(c.b), "a command with a number that is not finite");
            if (c.type == plat::ScriptCommand::Wait)
                fuzz::check(c.a >= 0 && c.a <= 9007199254740992.0, "a wait the frame counter cannot hold");
        }
    } else {
        fuzz::check(!err.empty(), "a refused script without a message");
    }

    // The same bytes as a command line, one argument a line.
    std::vector<std::string> args;
    for (size_t at = 0; at <= text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        args.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    plat::HostOptions o;
    err.clear();
    if (plat::parse_host_options(args, o, err)) {
        fuzz::check(o.frames >= -1, "a negative frame limit");
        fuzz::check(!o.display_set || (o.display_w >= 0 && o.display_h >= 0), "a negative display size");
    } else {
        fuzz::check(!err.empty(), "a refused command line without a message");
    }
    return 0;
}
