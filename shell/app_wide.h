// The app-wide object: one instance from start-up to the end of the app, across every screen. It
// keeps the screen copy (the frozen background of every overlay) and view 1 the size of view 0, and
// runs, every frame, the per-frame checks other subsystems hang on it (the casino table's honor rule).
// Also the shell's small extras: the rate-the-app button and the promotion tiles.
#pragma once
#include <functional>

#include "platform/engine/engine.h"
#include "platform/storage.h"

namespace shell {

class ob_iap : public plat::Instance {
    BACCARAT_KIND(ob_iap, plat::Instance)
public:
    void create() override;
    void step() override;
    void draw() override;
    void screen_start() override;
    void screen_end() override;

    // The notice that nothing can be saved (storage folder unwritable, or writes that failed).
    void tell_storage_trouble();
    long told_failures = 0;
    bool told_unwritable = false;
    double told_frame = -1;
};

// The text of that notice, shown as a toast, for a folder that takes no files; and the notice for
// each cause of trouble (a full disk, a folder that is gone).
extern const char* const kStorageNotice;
const char* storage_notice(plat::WriteTrouble cause);

// Creates the app-wide object at (-10000, -10000) when none exists (frozen ones count).
void ensure_app_wide();

// A check run by the app-wide object every frame, after it has matched view 1 to view 0; a second
// call replaces the first, an empty function removes it. The casino tables register their honor rule.
void set_app_wide_step(std::function<void()> f);

// The rate-the-app button: on a press it opens the store's rating prompt on phones; elsewhere nothing.
class objRateButton : public plat::Instance {
    BACCARAT_KIND(objRateButton, plat::Instance)
public:
    void create() override;
    void tap_press() override;
    // How many rating prompts were asked for (the store's prompt is the platform's, not drawn here).
    static int prompts_asked;
};

// A promotion tile of kind `selec` 1 to 5; it takes its picture one frame after creation and makes
// itself invisible in every step, so it is never seen for longer than a frame and takes no touches.
class ob_promo : public plat::Instance {
    BACCARAT_KIND(ob_promo, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    double selec = 1;
};

}  // namespace shell
