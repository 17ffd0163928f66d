// What each picture painted in code costs to paint, headless on the software renderer, at the raster
// scales of a 1080 x 2400 and a 1440 x 3200 display (1.5 and 2 pixels a unit). A picture is painted
// while a screen is drawn, so each must fit in a frame's spare time. Run by hand:
//   build/bench/paint_times [--runs N] [NAME ...]
// prints, for each picture and frame, its size in pixels, the median and longest paint in ms, and the
// longest of the bands of rows it is painted in when made ahead (each must fit a frame's spare time).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screens.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sprite.h"

namespace {

// The pictures painted in code that a screen first shows in one of its frames.
const char* const kPictures[] = {
    "spr_mat_nor",      "spr_eights_mat",   "spr_junket_rate",  "spr_junket_board",  "spr_info_board",
    "spr_old_info_board", "spr_tracker_badge", "spr_board_panel", "spr_shoe_rotate",  "spr_ultra_picker",
    "spr_ultra_history", "spr_viewer_row",  "spr_bar",          "spr_bar_title",     "sprPlease",
    "dialog_box_frame",
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool fresh_canvas(int w, int h, double k) {
    plat::gfx().shutdown();
    std::string err;
    if (!plat::gfx().init_headless(w, h, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return false;
    }
    plat::gfx().set_raster_scale(k);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else names.push_back(a);
    }
    if (names.empty()) names.assign(std::begin(kPictures), std::end(kPictures));
    if (!plat::init_platform_headless()) return 1;
    app::game_init();
    std::printf("%-20s %5s %11s %9s %9s %11s\n", "picture", "frame", "pixels", "p50 ms", "max ms", "band ms");
    for (const auto& [w, h] : {std::pair{1080, 2400}, std::pair{1440, 3200}}) {
        const double k = w / 720.0;
        plat::engine().raster = true;
        plat::engine().views[0] = plat::View{true, 0, 0, 720, h / k, 0, 0, 720, h / k};
        plat::engine().window_w = w;
        plat::engine().window_h = h;
        std::printf("-- %dx%d (%.1f pixels a unit)\n", w, h, k);
        for (const std::string& n : names) {
            const plat::Sprite* s = plat::sprite_get(n);
            if (!s || !s->painter) {
                std::printf("%-20s not painted in code\n", n.c_str());
                continue;
            }
            const int pw = std::max(1, static_cast<int>(std::lround(s->width * k)));
            const int ph = std::max(1, static_cast<int>(std::lround(s->height * k)));
            for (int f = 0; f < s->frame_count(); ++f) {
                std::vector<double> ms, bands;
                const int rows = plat::Gfx::band_rows(pw);
                for (int r = 0; r < runs; ++r) {
                    // A new canvas each time: no shape or text is kept from an earlier paint.
                    if (!fresh_canvas(w, h, k)) return 1;
                    auto t0 = std::chrono::steady_clock::now();
                    s->texture(f);
                    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    s->drop_textures();
                    if (!fresh_canvas(w, h, k)) return 1;
                    SDL_Texture* t = plat::gfx().make_target(pw, ph);
                    for (int y = 0; t && y < ph; y += rows) {
                        t0 = std::chrono::steady_clock::now();
                        s->paint_rows(t, f, pw, ph, y, std::min(ph, y + rows));
                        bands.push_back(
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    }
                    plat::gfx().retire_texture(t);
                }
                std::printf("%-20s %5d %5dx%-5d %9.2f %9.2f %11.2f\n", n.c_str(), f, pw, ph, median(ms),
                            *std::max_element(ms.begin(), ms.end()),
                            bands.empty() ? 0.0 : *std::max_element(bands.begin(), bands.end()));
            }
        }
    }
    plat::gfx().shutdown();
    return 0;
}
