// The chips-and-plaques exchange: the table's opener, the page's six arrows that trade ten chips of
// a kind for one of the next kind up and back on working counts, and its confirm and cancel buttons.
#include "core/new_shoe_button.h"
#include "eights/eights.h"
#include "eights/eights_globals.h"
#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "shell/options.h"
#include "shell/globals.h"
#include "shell/look.h"
#include "shell/routines.h"
#include "tables/visit_ledger.h"

namespace eights {
namespace {

// Over the options screen, which draws the page at depth -800000.
constexpr double kControlDepth = -800010;

core::eights::Holdings working() { return {g::plaques_888, g::plaques_8888, g::plaques_88888, g::plaques_888888}; }
void set_working(const core::eights::Holdings& h) {  // the arrows' trades
    g::plaques_888 = h[0];
    g::plaques_8888 = h[1];
    g::plaques_88888 = h[2];
    g::plaques_888888 = h[3];
}

// A clear press has put the won chips into the holdings and the bank step has not yet added their
// money: an exchange confirmed now would count those returns twice, so the page waits for the bank.
bool payout_running() {
    for (plat::Instance* i : plat::engine().all())
        if (i->alive() && i->is_a(obj_clear_button_L::static_kind()) && static_cast<obj_clear_button_L*>(i)->pressed == 1)
            return true;
    return false;
}

}  // namespace

// ---------------- opening and closing ----------------

void open_exchange() {
    if (payout_running()) return;
    shell::ob_draw_options::open_page(shell::ob_draw_options::Page::plaques);
}

void close_exchange_page() { shell::ob_draw_options::close(); }

void exchange_page_build() {
    const double y0 = g::y0;
    const double up_x[] = {150, 340, 550}, down_x[] = {550, 340, 150};
    for (int t = 1; t <= 3; ++t) {
        plat::instance_create<ob_up>(up_x[t - 1], y0 + 280)->type = t;
        plat::instance_create<ob_down>(down_x[t - 1], y0 + 550)->type = t;
    }
    plat::instance_create<ob_change_now>(680, y0 + 680);
    plat::instance_create<ob_cancel>(40, y0 + 680);
}

// ---------------- opener ----------------

void ob_color_up::create() {
    sprite = plat::sprite_get("spr_eights_exchange");
    image_speed = 0;
    depth = -1;
}

void ob_color_up::tap_press() {
    image_index = 1;
    // The page opens as the press is lifted: its texts are made in the frames between.
    shell::ob_draw_options::foresee_plaques_page();
}

void ob_color_up::step() {
    if (!plat::engine().touch_held()) image_index = 0;
}

void ob_color_up::tap_release() {
    image_index = 0;
    open_exchange();
}

// ---------------- arrows ----------------

void exchange_arrow::create() {
    depth = kControlDepth;
    sprite = plat::sprite_get(up() ? "spr_eights_arrow_up" : "spr_eights_arrow_down");
    image_speed = 0;
    image_index = 2;
    type = 1;
    alarm_set(0, 1);
}

bool exchange_arrow::enabled() const {
    const int t = static_cast<int>(type);
    return up() ? core::eights::can_trade_up(working(), t) : core::eights::can_trade_down(working(), t);
}

void exchange_arrow::refresh() {
    image_index = enabled() ? 0 : 2;
    // Each direction's refresh schedules the other's, so both follow the counts.
    for (plat::Instance* i : plat::engine().of_kind(exchange_arrow::static_kind()))
        if (static_cast<exchange_arrow*>(i)->up() != up()) i->alarm_set(0, 1);
}

void exchange_arrow::alarm(int n) {
    if (n == 0) refresh();
}

void exchange_arrow::step() {
    if (image_index == 1 && !plat::engine().touch_held()) image_index = 0;
}

void exchange_arrow::tap_press() {
    if (image_index != 2) image_index = 1;
}

void exchange_arrow::tap_release() {
    core::eights::Holdings w = working();
    const int t = static_cast<int>(type);
    if (up() ? core::eights::trade_up(w, t) : core::eights::trade_down(w, t)) set_working(w);
    alarm_set(0, 1);
}

void exchange_arrow::draw() {
    draw_self();
}

// ---------------- confirm and cancel ----------------

void exchange_button::step() {
    const plat::Engine& e = plat::engine();
    image_index = e.touch_held() && contains_point(e.mouse_x(), e.mouse_y()) ? 1 : 0;
}

void exchange_button::draw() { draw_self(); }

void ob_change_now::create() {
    depth = kControlDepth;
    image_speed = 0;
    sprite = plat::sprite_get("spr_eights_change_now");
}

void ob_change_now::tap_release() {
    // The chips held are exchanged while nothing is staked.
    if (core::ledger_exchange(tables::ledger(), working())) {
        tables::mirror_money();
        eights_save();
    }
    alarm_set(0, 1);
}

void ob_change_now::alarm(int n) {
    if (n == 0) close_exchange_page();
}

void ob_cancel::create() {
    depth = kControlDepth;
    image_speed = 0;
    sprite = plat::sprite_get("spr_eights_cancel");
}

void ob_cancel::tap_release() { close_exchange_page(); }

}  // namespace eights
