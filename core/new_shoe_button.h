// The "new shoe" button that every shoe-playing screen shows: the tracker, the practice, casino,
// junket and eights tables and the shoe simulator. Its release ends the shoe in play and starts the
// next on the same screen, directly or through the table's clear-bets button, which hands the stakes
// back first.
#pragma once
#include "platform/engine/engine.h"

namespace core {

class obj_new_shoe_button : public plat::Instance {
    BACCARAT_KIND(obj_new_shoe_button, plat::Instance)
public:
    // The button's state is its frame.
    static constexpr double kReady = 0, kPressed = 1, kDisabled = 2;

    void create() override;
    void begin_step() override;
    void step() override;
    void tap_press() override;
    void tap_release() override;
    void alarm(int n) override;

    // The tracker's question before it clears a shoe of entries, and the timers of its answers.
    static constexpr const char* kTrackerQuestion =
        "Do you want to start a new shoe?#The entries of this shoe will be cleared.";
    static constexpr int kYesAlarm = 1, kNoAlarm = 2;

    // Hidden while the app menu or the options screen is open; a hidden button takes no touches.
    bool shown() const { return visible; }

private:
    // Ends the shoe in play and starts the next, directly or through the table's clear-bets button.
    void start_next_shoe();
};

// Where the shoe simulator puts the button at a shoe's end: under the method badge (its foot at
// y0 + 515) and above the end-of-shoe advice, clear of the badge's SHOE TRACKER line.
inline constexpr double kSimNewShoeX = 450, kSimNewShoeYRel = 530;

// Paints the button's picture (also made on first use).
void register_new_shoe_art();

}  // namespace core
