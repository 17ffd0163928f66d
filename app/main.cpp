// The app: a portrait window, or --headless for machines without a display (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "app/screens.h"
#include "platform/engine/host.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::printf(
                "usage: baccarat [--headless] [--storage DIR] [--seed N] [--frames N] [--display WxH]\n"
                "                [--system android|ios|desktop] [--play FILE] [--trace] [--date YYYY-MM-DD]\n"
                "                [--frame-times FILE]\n"
                "  --frame-times FILE  writes one line a frame: its number, the screen it ran on and the\n"
                "                      milliseconds spent in logic and in drawing (a window's drawing\n"
                "                      includes handing the frame to the display)\n");
            return 0;
        }
    plat::HostOptions o;
    std::string err;
    if (!plat::parse_host_options(args, o, err)) {
        std::fprintf(stderr, "baccarat: %s\n", err.c_str());
        return 2;
    }
    return plat::host_main(o, app::game_init, "FirstScreen");
}
