#include "shell/app_wide.h"

#include <utility>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/engine/system.h"
#include "platform/storage.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/links.h"
#include "shell/look.h"

namespace shell {
namespace {

std::function<void()>& app_wide_step() {
    static std::function<void()> f;
    return f;
}

bool is_startup_screen(const std::string& s) { return s == "FirstScreen" || s == "SplashScreen"; }

// The screens whose objects never open a message or question box.
bool shows_no_box(const std::string& s) { return is_startup_screen(s) || s == "StartMenu" || s == "BrixelUltraSIM"; }

}  // namespace

const char* const kStorageNotice = "Cannot save: the app's storage folder is not writable.";

const char* storage_notice(plat::WriteTrouble cause) {
    switch (cause) {
        case plat::WriteTrouble::full: return "Cannot save: the device's storage is full.";
        case plat::WriteTrouble::gone: return "Cannot save: the app's storage folder is gone.";
        case plat::WriteTrouble::none:
        case plat::WriteTrouble::not_writable: break;
    }
    return kStorageNotice;
}

void set_app_wide_step(std::function<void()> f) { app_wide_step() = std::move(f); }

void ensure_app_wide() {
    for (plat::Instance* i : plat::engine().all())
        if (i->alive() && i->is_a(ob_iap::static_kind())) return;
    plat::instance_create<ob_iap>(-10000, -10000);
}

// ---------------- app-wide object ----------------

void ob_iap::create() {
    persistent = true;
    visible = true;  // its drawing pass keeps the screen copy; it draws nothing itself
}

void ob_iap::step() {
    // The screen copy has the view's size: view 1 follows view 0.
    plat::View& v0 = plat::engine().views[0];
    plat::View& v1 = plat::engine().views[1];
    v1.w = v0.w;
    v1.h = v0.h;
    v1.port_w = v0.port_w;
    v1.port_h = v0.port_h;
    if (const auto& f = app_wide_step()) f();
    tell_storage_trouble();
}

void ob_iap::tell_storage_trouble() {
    // From the first screen after start-up on (a toast does not outlive its screen), once for a
    // folder found unwritable and again for writes that failed since, at most once in 10 seconds.
    const plat::Engine& e = plat::engine();
    if (is_startup_screen(e.screen_name())) return;
    const bool unwritable = !plat::storage_writable();
    const long failures = plat::write_failure_count();
    if (failures <= told_failures && !(unwritable && !told_unwritable)) return;
    const double now = static_cast<double>(e.frame());
    if (told_frame >= 0 && now - told_frame < 600) return;
    told_unwritable = told_unwritable || unwritable;
    told_failures = failures;
    told_frame = now;
    toast(storage_notice(plat::last_write_trouble()), 3);
}

void ob_iap::draw() {
    // The copy is made in the first drawn frame outside the two start-up screens, and made again in
    // the next drawn frame after the system discarded it.
    if (!is_startup_screen(plat::engine().screen_name())) plat::gfx().screen_copy_enable(true);
}

void ob_iap::screen_start() {
    const std::string& s = plat::engine().screen_name();
    if (!is_startup_screen(s)) plat::gfx().screen_copy_enable(true);
    // A box's frame is a large picture: made ahead in the screen's first frames.
    if (!shows_no_box(s)) foresee_dialogs();
}

void ob_iap::screen_end() { plat::gfx().screen_copy_enable(false); }

// ---------------- rate-the-app button ----------------

int objRateButton::prompts_asked = 0;

void objRateButton::create() {
    static const plat::Sprite* pic = plat::sprite_paint("spr_rate_button", 150, 56, 1, 0, 0, [](int) {
        plat::Gfx& gx = plat::gfx();
        gx.round_rect(0, 0, 150, 56, 28, 0x0E2340, 0.95);
        gx.round_rect(1, 1, 149, 55, 27, 0xD4AF37, 1, true, 2);
        gx.text(75, 28, "RATE US", look::text(plat::Face::SansBold, 15, 0xF5D77A));
    });
    sprite = pic;
    x = 555;
    y = g::y0 + 900;
}

void objRateButton::tap_press() {
    const plat::SystemType s = plat::engine().system;
    if (s != plat::SystemType::Android && s != plat::SystemType::Ios) return;
    // The store's own prompt belongs to the phone's system; the platform layer records the request.
    ++prompts_asked;
    plat::rating_prompt("Would you like to rate us?", "Yes", "Not right now",
                        s == plat::SystemType::Android ? android_store_page() : ios_store_page());
}

// ---------------- promotion tiles ----------------

void ob_promo::create() { alarm_set(0, 1); }

void ob_promo::alarm(int n) {
    if (n != 0) return;
    static const char* const kTiles[] = {"spr_promo_1", "spr_promo_2", "spr_promo_3", "spr_promo_4", "spr_promo_5"};
    const int k = static_cast<int>(selec);
    if (k >= 1 && k <= 5) sprite = plat::sprite_get(kTiles[k - 1]);
    if (k == 5) {
        y += 92;
        x = plat::engine().views[0].w / 2 - 126;
    }
}

void ob_promo::step() { visible = false; }

}  // namespace shell
