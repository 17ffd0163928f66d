// The app's entry: reads the command line and runs the host. SDL's phone projects call SDL_main
// (declared by SDL with C linkage); on a desktop app/main.cpp calls it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/screens.h"
#include "platform/engine/host.h"

// Drops the program name from argv, answers a help request, then has the host parse the rest and
// run with game_init and the starting screen. The exit code is 0 after help, 2 when the options do
// not parse, otherwise what host_main returns.
extern "C" int SDL_main(int argc, char* argv[]) {
    // With argc 0 both ends are argv itself, so the list is empty; with argc 3 it holds argv[1]
    // and argv[2].
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Searched before parsing, so help wins at any position, even beside options that would not
    // parse.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::printf(
                "usage: baccarat [--headless] [--storage DIR] [--seed N] [--frames N] [--display WxH]\n"
                "                [--system android|ios|desktop] [--play FILE] [--trace] [--date YYYY-MM-DD]\n"
                "                [--write-log FILE] [--exit-at-write-step N] [--frame-times FILE] [--pace]\n"
                "--frame-times FILE writes one line a frame: its number, the screen it ran on and the\n"
                "milliseconds spent in logic and in drawing (a window's drawing includes handing the frame\n"
                "to the display).\n"
                "--pace makes each headless frame last at least 1/60 s of the wall clock, as on a display.\n"
                "A headless run ends with one line on stderr: the screen and the frame it ended on.\n"
                "--trace also prints each change of screen and the game's debug lines.\n");
            return 0;
        }
    plat::HostOptions o;
    std::string err;
    if (!plat::parse_host_options(args, o, err)) {
        std::fprintf(stderr, "baccarat: %s\n", err.c_str());
        return 2;
    }
    // game_init is passed, not called: it repairs and scans the storage folder, so the folder
    // chosen in the options must be set first.
    return plat::host_main(o, app::game_init, "FirstScreen");
}
