// The four-bonfire method. After each decision the tracking reads the runs as single (S) or long
// (L), lights and freezes the bonfires Ox, Sheep, Goat and Bird, calls the fourth once exactly
// three are lit, advises a bet whenever the board is one decision short of the called pattern,
// judges that advice on the next decision and rejects a shoe that reaches 25 decisions with fewer
// than three bonfires frozen.
//
// The functions change the plain state and return a method_effects describing what the screen
// must show: the engine wrapper only creates and removes markers, plays the named sounds and arms
// the alarm. Apply the fields of method_effects in their declaration order: that is the order the
// tracking takes its steps in, and it matters where one entry both loses an opportunity and gives
// a new one (the next-bet message must only ever take away the advice markers that stood when it
// was made, not the advice made after it).
#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/scoreboard.h"
#include "core/rules/shoe_record.h"

namespace core {

enum class bonfire { ox, sheep, goat, bird };
inline constexpr bonfire kBonfires[] = {bonfire::ox, bonfire::sheep, bonfire::goat, bonfire::bird};

const char* record_name(bonfire b);  // "Ox", "Sheep", "Goat", "Bird" (the record's spelling)
const char* call_name(bonfire b);    // "OX", "SHEEP", "GOAT", "BIRD" (last_bonfire's spelling)
std::optional<bonfire> bonfire_from_call_name(const std::string& name);

// The modes that track. Their rules differ in positions, alarms, sounds and whether ties are tracked.
enum class track_mode { tracker, practice, shoe_simulator, ultra_simulator };
// From the mode string: "Tracker", "Advisory_Play", "Simulator", "Brixel"; other modes do not track.
std::optional<track_mode> track_mode_from_name(const std::string& mode);

struct track_rules {
    track_mode mode = track_mode::tracker;
    // The mode's restart option: can_restart_tracker in the tracker, can_restart_advisory at the
    // practice table; the simulators ignore it.
    int can_restart = 0;
    // The dealt modes track after every hand, ties included; the tracker never after a tie.
    bool tracks_ties() const { return mode != track_mode::tracker; }
};

struct bonfire_state {
    int ox_lit = 0, sheep_lit = 0, goat_lit = 0, bird_lit = 0;
    int ox_frozen = 0, sheep_frozen = 0, goat_frozen = 0, bird_frozen = 0;
    int frozen_count = 0;
    int bet_on = 0;                      // 1 from the first call on, for the rest of the shoe
    std::string last_bonfire = "None";   // the calling bonfire: "OX", "SHEEP", "GOAT", "BIRD"
    std::string recommended;             // the pending advice: "P", "B" or empty
    int game_over = 0;                   // the shoe is decided for the method (won or rejected)
    int success = 0;                     // the method won; the dealt modes deal no further hand
    std::string EOS_reached = "No";      // "Yes" once the tracking ran during the last hand

    bool operator==(const bonfire_state&) const = default;
};

int lit(const bonfire_state& s, bonfire b);
int frozen(const bonfire_state& s, bonfire b);
int lit_count(const bonfire_state& s);

// A new shoe's bonfires. success is cleared by the tracker's controller only (the app bar clears
// it for the other screens); EOS_reached by the ultra-high-speed simulator's only.
void reset_bonfires(bonfire_state& s, track_mode mode);

enum class method_sound { won, won_ultra, lost, advice, rejected };
const char* sound_name(method_sound s);  // "won", "won_ultra", "lost", "advice", "rejected"

// An alarm of a mode controller to arm, e.g. {"obj_tracker_ctrl", 0, 90}.
struct alarm_request {
    std::string_view object;  // the controller's kind, always a name fixed in the rules
    int alarm = 0;
    int frames = 0;
    bool operator==(const alarm_request&) const = default;
};

// A list of at most N elements held in place, so an entry's effects need no allocation. It reads
// like the vector it stands for and compares equal to one with the same elements.
template <class T, std::size_t N>
class fixed_list {
public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = const T*;

    fixed_list() = default;
    fixed_list(std::initializer_list<T> items) {
        for (const T& t : items) push_back(t);
    }
    void push_back(T v) {
        assert(n_ < N);
        if (n_ < N) items_[n_++] = v;
    }
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + n_; }
    const T& front() const { return items_[0]; }
    const T& back() const { return items_[n_ - 1]; }
    const T& operator[](std::size_t i) const { return items_[i]; }

    friend bool operator==(const fixed_list& a, const fixed_list& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const fixed_list& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<T, N> items_{};
    std::size_t n_ = 0;
};

struct method_effects {
    bool eos_reached = false;            // the tracking ran during the shoe's last hand
    // The advised decision came (or, from eos_won, the final hand matched the end-of-shoe advice):
    // remove every prompt, calling marker, Player/Banker advice marker and next-bet message, wake
    // the always-alive objects, create the won marker and won message.
    bool won = false;
    // An opportunity (or the end-of-shoe advice) was lost: remove the advice marker, create the
    // lost marker and a next-bet message, both on pulse_animal's current frame. The failed attempt
    // is already counted in the record and the lost sound is in `sounds`, so the lost marker
    // itself only shows and expires after its mode's marker lifetime (core/method_markers.h).
    bool lost = false;
    bool next_bet_hidden = false;        // the next-bet message of an end-of-shoe loss is not shown
    // Animals: `animate` starts animating at 0.1 frames per frame and, when restart_animals is
    // set, all four go back to frame 0 first.
    std::optional<bonfire> animate;
    bool restart_animals = false;
    std::optional<bonfire> matched;      // the metasequence found on the board this time
    bool newly_lit = false;              // ... and it had not been lit before
    fixed_list<bonfire, 4> frozen;       // bonfires frozen by this entry, in order
    bool animate_lit_fast = false;       // ultra-high-speed simulator: every lit animal at 0.2
    std::optional<bonfire> calling;      // make a calling marker for it and a prompt
    bool rejected = false;               // make the rejection message
    std::string advice;                  // "P" or "B": make that advice marker
    bool sync_advice_markers = false;    // every advice marker takes the pulse animal's frame
    bool stamp_sec_lapsed = false;       // ultra-high-speed simulator: note the seconds since the shoe began
    bool stop_bet_hints = false;         // tracker: draw_last of the controller = 0
    bool show_advice_panel = false;      // practice table: show view 2
    fixed_list<method_sound, 4> sounds;  // to play, in order (at most: lost, rejected, advice)
    std::optional<alarm_request> alarm;  // at most one per entry
};

// The animal whose frame the pulsing markers copy: Ox once it is lit, Sheep before.
bonfire pulse_animal(const bonfire_state& s);

// The tracking after one entered decision (the board already holds it). last_round: the hand in
// play is the shoe's last.
method_effects track(const scoreboard_state& board, bonfire_state& fires, shoe_record& record,
                     const track_rules& rules, bool last_round = false);

struct decision_step {
    entry_result entry;
    std::optional<method_effects> tracking;  // empty when the mode does not track this decision
};

// Enters a decision and runs the tracking after it where the mode asks for it (always in the
// dealt modes, never after a tie in the tracker). The tracker's final entry of a declared last
// round, which is never tracked, calls enter_decision alone.
decision_step enter_and_track(scoreboard_state& board, bonfire_state& fires, shoe_record& record,
                              const track_rules& rules, decision d, bool last_round = false);

// Enters every letter of `letters` ('P', 'B', 'T'; others skipped) as enter_and_track does.
std::vector<decision_step> replay(scoreboard_state& board, bonfire_state& fires, shoe_record& record,
                                  const track_rules& rules, std::string_view letters);

namespace detail {
// What a won shoe sets going in each mode (success, the controller's alarm, the practice table's
// panel); shared by a won opportunity and the end-of-shoe win, which differ only in how soon the
// ultra-high-speed simulator goes on.
void arm_won_effects(method_effects& fx, bonfire_state& fires, const track_rules& rules, int ultra_frames);
}  // namespace detail

}  // namespace core
