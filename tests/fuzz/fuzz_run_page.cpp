// The ultra-high-speed history on any stored run: a report, two scorecards and Bug.ini of any
// content (the input's parts, split at "\n@@@\n") are listed and shown on the run page without a
// crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_game.h"
#include "shell/globals.h"
#include "shell/rules/settings.h"
#include "simulators/record.h"
#include "simulators/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Harness& h = fuzz::game();
    const auto p = fuzz::parts(std::string_view(reinterpret_cast<const char*>(data), size), 4);
    fuzz::go("StartMenu");
    fuzz::clear_storage();
    fuzz::put_file(simulators::report_name(1), p[0]);
    if (p.size() > 1) fuzz::put_file(simulators::scorecard_name(1, 1), p[1]);
    if (p.size() > 2) fuzz::put_file(simulators::scorecard_name(2, 1), p[2]);
    fuzz::put_file("Bug.ini", p.size() > 3 ? p[3] : std::string_view("[Settings]\nAgreement = 1\n"));

    // The run number start-up would read from this file, then the list, then the page of its first
    // row as a tap on that row opens it.
    g::viewernumber = shell::load_startup().viewernumber;
    fuzz::go("ViewerMenu");
    h.frames(3);
    std::string cycles = "No data.";
    if (auto* list = plat::instance_first<simulators::ob_viewer_menu>(); list && !list->rows.empty()) {
        g::selected_scoreboard = static_cast<double>(list->rows.front().run);
        cycles = list->rows.front().cycles;
    } else {
        g::selected_scoreboard = 1;
    }
    g::cycles_scoreboard = cycles;
    fuzz::go("BrixelViewer");
    h.frames(14);
    return 0;
}
