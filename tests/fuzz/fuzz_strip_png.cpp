// A stored shoe strip of any content (a picture file named as a strip) is loaded and drawn on the
// run page without a crash or a leak, and without taking more memory than the fuzzer allows
// (-malloc_limit_mb in scripts/fuzz.sh): a picture the page cannot use must not be decoded in full.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_game.h"
#include "simulators/record.h"
#include "simulators/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Harness& h = fuzz::game();
    fuzz::go("StartMenu");
    fuzz::clear_storage();
    fuzz::put_file("Bug.ini", "[Settings]\nAgreement = 1\n[Brixel Simulator]\nCycles_1 = 1\n");
    fuzz::put_file(simulators::scorecard_name(1, 1), "SRA=No\nCycles: 1\n");
    fuzz::put_file(simulators::strip_name(1, 1), std::string_view(reinterpret_cast<const char*>(data), size));
    g::selected_scoreboard = 1;
    g::cycles_scoreboard = "1";
    fuzz::go("BrixelViewer");
    h.frames(12);
    // One drawn frame, so the picture is also made into a texture.
    plat::engine().raster = true;
    h.frame();
    plat::engine().raster = false;
    return 0;
}
