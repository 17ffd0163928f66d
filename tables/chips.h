// Chips and outcome markers of the practice and casino tables: the rack of seven chip selectors,
// the chips stacked on the seven spots, the win / lose / tie markers of a settled hand, the
// placeholder marker of an empty spot and the blink clock that keeps the markers in step.
#pragma once
#include <array>

#include "core/rules/settlement.h"
#include "platform/engine/engine.h"
#include "shell/chip_art.h"

namespace tables {

// ---- chip rack ----
// One selector of the rack. Every begin step it shows 0 ready, 1 greyed or 2 selected by the
// limits, the stakes and the wallet; a press on a ready one arms `current_amt`.
// The rack's chips are drawn this much larger than their pictures.
inline constexpr double kRackChipScale = 1.5;

class chip_selector : public plat::Instance {
    BACCARAT_KIND(chip_selector, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void end_step() override;
    void tap_press() override;
    void draw() override;

    virtual double chip_value() const = 0;
    double selected = 0;
    double enabled = 1;
};
class obj_1H : public chip_selector {
    BACCARAT_KIND(obj_1H, chip_selector)
public:
    double chip_value() const override { return 1000000; }
};
class obj_5H : public chip_selector {
    BACCARAT_KIND(obj_5H, chip_selector)
public:
    double chip_value() const override { return 500; }
};
class obj_1K : public chip_selector {
    BACCARAT_KIND(obj_1K, chip_selector)
public:
    double chip_value() const override { return 1000; }
};
class obj_5K : public chip_selector {
    BACCARAT_KIND(obj_5K, chip_selector)
public:
    double chip_value() const override { return 5000; }
};
class obj_25K : public chip_selector {
    BACCARAT_KIND(obj_25K, chip_selector)
public:
    double chip_value() const override { return 25000; }
};
class obj_100K : public chip_selector {
    BACCARAT_KIND(obj_100K, chip_selector)
public:
    double chip_value() const override { return 100000; }
};
class obj_250K : public chip_selector {
    BACCARAT_KIND(obj_250K, chip_selector)
public:
    double chip_value() const override { return 250000; }
};

// Creates the seven selectors into g::chip slots 1..7 at y0 + 758 with the x of each slot
// (slot 1: 1,000,000; 2: 500; 3: 1,000; 4: 5,000; 5: 25,000; 6: 100,000; 7: 250,000).
void create_chip_rack(const std::array<double, 8>& slot_x);
// Sets `selected` 0 on every selector of the rack.
void deselect_rack();

// ---- spot chips ----
// One chip of a spot's stack: loses fly to (360, -40), wins step into the wallet (90, y0 + 755)
// once the payout reaches the spot.
class spot_chip : public plat::Instance {
    BACCARAT_KIND(spot_chip, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    void end_step() override;
    void draw() override;

    virtual core::bet_spot spot() const = 0;
    double depth_base() const;
    double move_win = 0, move_lose = 0, move_to_wallet = 0;
    // Where it is drawn in its spot's stack (the mat sets it when it builds the stack).
    shell::chip_place place;
};
#define TABLES_SPOT_CHIP(NAME, SPOT)                                   \
    class NAME : public spot_chip {                                    \
        BACCARAT_KIND(NAME, spot_chip)                                 \
    public:                                                            \
        core::bet_spot spot() const override { return core::bet_spot::SPOT; } \
    };
TABLES_SPOT_CHIP(obj_p9_chip, p9)
TABLES_SPOT_CHIP(obj_b9_chip, b9)
TABLES_SPOT_CHIP(obj_p8_chip, p8)
TABLES_SPOT_CHIP(obj_b8_chip, b8)
TABLES_SPOT_CHIP(obj_tie_chip, tie)
TABLES_SPOT_CHIP(obj_p_chip, player)
TABLES_SPOT_CHIP(obj_b_chip, banker)
#undef TABLES_SPOT_CHIP

// The chip kind of a spot, and a new chip of it at a place showing the picture of a value.
const plat::Kind* spot_chip_kind(core::bet_spot s);
spot_chip* make_spot_chip(core::bet_spot s, double value, double x, double y);
// Removes every chip of the seven spot kinds.
void destroy_spot_chips();
// The still picture of a chip value (spr_1H, spr_250K, spr_100K, spr_25K, spr_5K, spr_1K, spr_5H).
const plat::Sprite* chip_picture(double value);

// ---- outcome markers ----
// A badge on a settled spot; removes itself at the begin step its clear flag is up. On the practice
// and casino screens it stands 15 units right of where it was made.
class outcome_marker : public plat::Instance {
    BACCARAT_KIND(outcome_marker, plat::Instance)
public:
    void create() override;
    void begin_step() override;
    virtual double clear_flag() const = 0;
};
class obj_bet_win : public outcome_marker {
    BACCARAT_KIND(obj_bet_win, outcome_marker)
public:
    void create() override;
    double clear_flag() const override;
};
class obj_bet_lose : public outcome_marker {
    BACCARAT_KIND(obj_bet_lose, outcome_marker)
public:
    void create() override;
    double clear_flag() const override;
};
class obj_bet_tie : public outcome_marker {
    BACCARAT_KIND(obj_bet_tie, outcome_marker)
public:
    void create() override;
    double clear_flag() const override;
};
// Removes every win, lose and tie marker.
void destroy_outcome_markers();

// Stands in for the marker of an empty Player, Banker or Tie spot; no picture, no behaviour.
class obj_null : public plat::Instance {
    BACCARAT_KIND(obj_null, plat::Instance)
public:
    void create() override { visible = false; }
};

// The invisible blink clock each table build makes at (0, 610): its frame moves every ten frames
// and new markers copy it.
class obj_synchro : public plat::Instance {
    BACCARAT_KIND(obj_synchro, plat::Instance)
public:
    void create() override;
    void draw() override {}
};
// The clock's current frame (0 without a clock).
double synchro_frame();

// Registers the kinds above and paints the chip and marker art.
void register_chips();

}  // namespace tables
