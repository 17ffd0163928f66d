#include "tables/honor.h"

#include <algorithm>
#include <string>

#include "core/rules/casino_rules.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/ini.h"
#include "shell/app_wide.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/rules/settings.h"

namespace tables {
namespace {

constexpr double kBadgeW = 156, kBadgeH = 64;

// The medal's face for each level: bronze, silver, gold, jade, ruby, imperial purple.
struct medal_colours {
    uint32_t light, dark;
};
constexpr medal_colours kMedal[7] = {
    {0x5A6170, 0x2E333D},  // frame 0: no level shown yet
    {0xD9A066, 0x7A4A22}, {0xE4E8EE, 0x8A93A0}, {0xF5D77A, 0xA67C2E},
    {0x5FD3A0, 0x12704A}, {0xF06A5A, 0x8E1F16}, {0xB784F0, 0x4B1D86},
};

const plat::Sprite* badge_sprite() {
    static const plat::Sprite* s = nullptr;
    if (s) return s;
    s = plat::sprite_paint("spr_casino_honor", kBadgeW, kBadgeH, 7, 0, 0, [](int frame) {
        plat::Gfx& gx = plat::gfx();
        const int level = std::clamp(frame, 0, 6);
        // The plaque: navy with a gold double rim and a soft shadow.
        gx.round_rect(3, 4, kBadgeW - 1, kBadgeH - 1, 14, 0x000000, 0.35);
        gx.round_rect(1, 1, kBadgeW - 3, kBadgeH - 4, 13, look::navy_deep);
        gx.gradient_rect(8, 3, kBadgeW - 10, kBadgeH - 8, look::navy, look::navy_deep);
        gx.round_rect(1, 1, kBadgeW - 3, kBadgeH - 4, 13, look::gold_mid, 1, true, 2.5);
        gx.round_rect(5, 5, kBadgeW - 7, kBadgeH - 8, 10, look::gold_light, 0.4, true, 1);
        // The title across the top, in type that reads on the smallest window.
        gx.text(kBadgeW / 2 - 1, 13, "HONOR LEVEL",
                look::fitted("HONOR LEVEL", look::text(plat::Face::SansBold, 10.5, look::gold_light), kBadgeW - 22));
        // The medal under it on the left: gold ring, coloured face, the level's number.
        const double cx = 27, cy = 40;
        gx.circle(cx, cy + 1.5, 17, 0x000000, 0.35);
        gx.circle(cx, cy, 17, look::gold_deep);
        gx.circle(cx, cy, 15.8, look::gold_light);
        gx.circle(cx, cy, 13.5, kMedal[level].dark);
        gx.circle(cx, cy - 1.2, 12, kMedal[level].light);
        gx.circle(cx, cy + 1.5, 10, kMedal[level].dark, 0.35);
        gx.circle(cx, cy, 13.5, look::gold_deep, 1, 1.2);
        // Two laurel leaves at the foot of the medal.
        gx.triangle(cx - 15, cy + 8, cx - 5, cy + 16, cx - 12, cy + 16, look::tie_green);
        gx.triangle(cx + 15, cy + 8, cx + 5, cy + 16, cx + 12, cy + 16, look::tie_green);
        if (level > 0) {
            plat::TextStyle num = look::text(plat::Face::SerifBold, 14, look::navy_deep);
            gx.text(cx, cy - 1, std::to_string(level), num);
        }
        // The level's name right of the medal, fitted inside the plaque, and six pips under it: one
        // lit per level reached.
        const double mid = (50 + kBadgeW - 8) / 2;
        const std::string name = level > 0 ? std::string(core::honor_name(level)) : "";
        gx.text(mid, 34, name, look::fitted(name, look::text(plat::Face::SerifBold, 12, look::ivory), kBadgeW - 8 - 50));
        for (int i = 1; i <= 6; ++i) {
            const double px = mid - 2.5 * 11.2 + (i - 1) * 11.2, py = 51;
            gx.circle(px, py, 3.6, look::gold_deep);
            gx.circle(px, py, 2.6, i <= level ? look::gold_light : look::navy_deep);
        }
    });
    return s;
}

}  // namespace

void ob_level_normal::create() {
    sprite = badge_sprite();
    image_speed = 0;
    image_index = 0;
    depth = -5;
}

void ob_level_normal::step() { image_index = std::clamp(g::normal_level, 0.0, 6.0); }

namespace {

core::honor_input honor_now(bool badge_shown) {
    core::honor_input in;
    in.casino_mode = g::mode == "Normal_Play";
    in.badge_shown = badge_shown;
    in.balance = g::balance;
    in.balance_max = g::balance_max;
    in.balance_won = g::balance_won;
    in.level = static_cast<int>(g::normal_level);
    return in;
}

}  // namespace

void foresee_honor_badge() {
    // Its first frame, then the level it shows once it stands.
    const core::honor_result r = core::honor_step(honor_now(true));
    const int level = std::clamp(r.raised ? r.level : static_cast<int>(g::normal_level), 0, 6);
    for (const int frame : {0, level}) plat::gfx().foresee_picture(badge_sprite()->name, frame);
}

void honor_rule() {
    const core::honor_result r = core::honor_step(honor_now(plat::instance_exists<ob_level_normal>()));
    // The net winnings are the ledger's, never below 0 wherever they were read or moved.
    if (!r.raised) return;
    g::normal_level = r.level;
    shell::show_message_async_new(core::honor_message(r.level));
    // The winnings go under Normal_Max, as the level-up has always stored them; balance_max in
    // memory stays as read at the last start-menu visit.
    plat::IniFile ini;
    if (ini.open(shell::kSettingsFile)) {
        shell::write_setting(ini, shell::key::Normal_Max, g::balance_won);
        shell::write_setting(ini, shell::key::Normal_Level, g::normal_level);
        ini.close();
    }
}

void register_honor() { plat::register_kind(ob_level_normal::static_kind()); }

void register_honor_rule() { shell::set_app_wide_step(honor_rule); }

}  // namespace tables
