// The units prompt (stake one or eight chips) and the switch prompt (raise a spot from one chip to
// eight or lower it from eight to one), with their four answer buttons.
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "core/rules/eights_rules.h"
#include "platform/engine/sprite.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "tables/visit_ledger.h"

namespace eights {
namespace {

// The three other kinds take no press while a prompt stands.
void lock_other_kinds() {
    const std::optional<int> kind = core::eights::kind_of(g::chip_selected);
    for (int k = 0; k < core::eights::kKinds; ++k)
        if (!kind || k != *kind)
            if (eights_selector* s = selector(k)) s->selectable = 0;
}

void close_prompts() {
    if (auto* mat = plat::instance_first<obj_mat_L>()) {
        mat->mat_click_enabled = 0;
        mat->alarm_set(2, 1);
    }
    shell::instance_destroy_object<obj_tambel_prompt>();
    shell::instance_destroy_object<obj_1unit>();
    shell::instance_destroy_object<obj_8units>();
    shell::instance_destroy_object<obj_tambel_prompt2>();
    shell::instance_destroy_object<obj_yes>();
    shell::instance_destroy_object<obj_no>();
    for (int k = 0; k < core::eights::kKinds; ++k)
        if (eights_selector* s = selector(k)) s->selectable = 1;
}

// Moves `chips` of the selected kind from the holding onto the spot `bet_area` (negative: back),
// through the ledger (the stake, the total and the wallet follow it); with `mark` a marker is made where none stands.
void move_chips(int chips, bool mark) {
    const std::optional<bet_spot> spot = core::eights::spot_of(g::bet_area);
    const std::optional<int> kind = core::eights::kind_of(g::chip_selected);
    if (!spot || !kind || chips == 0) return;
    if (!core::ledger_stake_chips(tables::ledger(), *spot, *kind, core::eights::kChipValue[static_cast<size_t>(*kind)],
                                  chips))
        return;
    tables::mirror_money();
    if (mark && plat::engine().first_of(marker_kind(*spot, *kind)) == nullptr) {
        double mx = 0, my = 0;
        marker_point(*spot, *kind, true, mx, my);
        make_marker(*spot, *kind, mx, g::y0 + my);
    }
}

struct selection {
    int held = 0, on_spot = -1;
};
selection current() {
    selection r;
    const std::optional<bet_spot> spot = core::eights::spot_of(g::bet_area);
    const std::optional<int> kind = core::eights::kind_of(g::chip_selected);
    if (!spot || !kind) return r;
    r.held = core::eights::chip_count(holding(*kind));
    r.on_spot = core::eights::chip_count(counter(*spot, *kind));
    return r;
}

void answer_units(int units) {
    const selection s = current();
    // A refund can empty the spot while the prompt stands; the answer then stakes anew.
    if (s.on_spot >= 0) move_chips(core::eights::units_answer(units, s.held), true);
    close_prompts();
}

// The press that answers a prompt is the prompt's: its hold and its lift reach nothing under the
// buttons (the mat would count the lift as a tap on the spot below).
void take_answer_touch() { plat::engine().take_touch(); }

// A press on the mat's spots off the prompt and its buttons closes the prompt without staking; the
// touch is the prompt's, so its lift stakes nothing either.
void close_on_press_beside(plat::Instance& prompt) {
    plat::Engine& e = plat::engine();
    const double px = e.mouse_x(), py = e.mouse_y(), rel = py - g::y0;
    if (!core::eights::spot_at(px, rel) && !core::eights::in_mat(px, rel)) return;
    if (prompt.contains_point(px, py)) return;
    for (const plat::Kind* k : {obj_1unit::static_kind(), obj_8units::static_kind(), obj_yes::static_kind(),
                                obj_no::static_kind()})
        for (plat::Instance* b : e.of_kind(k))
            if (b->contains_point(px, py)) return;
    close_prompts();
    e.take_touch();
}

}  // namespace

bool prompt_open() {
    return plat::instance_exists<obj_tambel_prompt>() || plat::instance_exists<obj_tambel_prompt2>();
}

void obj_tambel_prompt::create() {
    depth = -20;
    sprite = plat::sprite_get("spr_eights_prompt_units");
    lock_other_kinds();
}

void obj_tambel_prompt::global_press() { close_on_press_beside(*this); }

void obj_tambel_prompt2::global_press() { close_on_press_beside(*this); }

void obj_tambel_prompt2::create() {
    x -= 50;
    depth = -20;
    image_speed = 0;
    sprite = plat::sprite_get("spr_eights_prompt_switch");
    lock_other_kinds();
}

void obj_1unit::create() {
    x -= 25;
    y -= 20;
    depth = -21;
    sprite = plat::sprite_get("spr_eights_1unit");
}
void obj_1unit::tap_press() {
    answer_units(1);
    take_answer_touch();
}

void obj_8units::create() {
    x += 25;
    y -= 20;
    depth = -21;
    sprite = plat::sprite_get("spr_eights_8units");
}
void obj_8units::tap_press() {
    answer_units(8);
    take_answer_touch();
}

void obj_yes::create() {
    x -= 65;
    y -= 20;
    depth = -21;
    sprite = plat::sprite_get("spr_eights_yes");
}
void obj_yes::tap_press() {
    const selection s = current();
    if (s.on_spot >= 0) move_chips(core::eights::yes_answer(static_cast<int>(g::previous_units), s.on_spot, s.held), false);
    close_prompts();
    take_answer_touch();
}

void obj_no::create() {
    x -= 10;
    y -= 20;
    depth = -21;
    sprite = plat::sprite_get("spr_eights_no");
}
void obj_no::tap_press() {
    if (alarm_idle(0)) alarm_set(0, 5);
    take_answer_touch();
}
void obj_no::alarm(int n) {
    if (n == 0) close_prompts();
}

}  // namespace eights
