// The desktop app: a portrait window, or --headless for machines without a display (see --help).
// Everything is in the app library, whose entry phones call as well.
extern "C" int SDL_main(int argc, char* argv[]);

int main(int argc, char* argv[]) { return SDL_main(argc, argv); }
