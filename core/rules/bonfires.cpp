#include "core/rules/bonfires.h"

namespace core {

const char* record_name(bonfire b) {
    switch (b) {
        case bonfire::ox: return "Ox";
        case bonfire::sheep: return "Sheep";
        case bonfire::goat: return "Goat";
        case bonfire::bird: break;
    }
    return "Bird";
}

const char* call_name(bonfire b) {
    switch (b) {
        case bonfire::ox: return "OX";
        case bonfire::sheep: return "SHEEP";
        case bonfire::goat: return "GOAT";
        case bonfire::bird: break;
    }
    return "BIRD";
}

std::optional<bonfire> bonfire_from_call_name(const std::string& name) {
    for (bonfire b : kBonfires)
        if (name == call_name(b)) return b;
    return std::nullopt;
}

std::optional<track_mode> track_mode_from_name(const std::string& mode) {
    if (mode == "Tracker") return track_mode::tracker;
    if (mode == "Advisory_Play") return track_mode::practice;
    if (mode == "Simulator") return track_mode::shoe_simulator;
    if (mode == "Brixel") return track_mode::ultra_simulator;
    return std::nullopt;
}

namespace {

int& lit_ref(bonfire_state& s, bonfire b) {
    switch (b) {
        case bonfire::ox: return s.ox_lit;
        case bonfire::sheep: return s.sheep_lit;
        case bonfire::goat: return s.goat_lit;
        case bonfire::bird: break;
    }
    return s.bird_lit;
}

int& frozen_ref(bonfire_state& s, bonfire b) {
    switch (b) {
        case bonfire::ox: return s.ox_frozen;
        case bonfire::sheep: return s.sheep_frozen;
        case bonfire::goat: return s.goat_frozen;
        case bonfire::bird: break;
    }
    return s.bird_frozen;
}

int& occurrences(shoe_record& r, bonfire b) {
    switch (b) {
        case bonfire::ox: return r.BVUHSS_Num_Oxen;
        case bonfire::sheep: return r.BVUHSS_Num_Sheep;
        case bonfire::goat: return r.BVUHSS_Num_Goats;
        case bonfire::bird: break;
    }
    return r.BVUHSS_Num_Birds;
}

std::optional<bonfire> only_unlit(const bonfire_state& s) {
    if (lit_count(s) != 3) return std::nullopt;
    for (bonfire b : kBonfires)
        if (!lit(s, b)) return b;
    return std::nullopt;
}

// The metasequence the current runs complete, if any; the patterns exclude one another.
std::optional<bonfire> match_board(const scoreboard_state& board) {
    const int c = board.curr_col;
    auto S = [&](int col) { return shape_of(board, col) == run_shape::single; };
    auto L = [&](int col) { return shape_of(board, col) == run_shape::long_run; };
    if (c == 2) {
        if (S(1) && L(2)) return bonfire::ox;
        if (L(1) && L(2)) return bonfire::bird;
    } else if (c == 3) {
        if (L(1) && S(2) && L(3)) return bonfire::ox;
        if (S(1) && S(2) && S(3)) return bonfire::sheep;
        if (L(1) && S(2) && S(3)) return bonfire::goat;
        if (L(2) && L(3)) return bonfire::bird;
    } else if (c >= 4) {
        if (L(c - 2) && S(c - 1) && L(c)) return bonfire::ox;
        if (S(c - 2) && S(c - 1) && S(c)) return bonfire::sheep;
        if (S(c - 3) && L(c - 2) && S(c - 1) && S(c)) return bonfire::goat;
        if (L(c - 1) && L(c)) return bonfire::bird;
    }
    return std::nullopt;
}

// Whether the board is one decision short of the called metasequence, and whether the decision
// that completes it is the current run's colour (true) or the other one (false).
std::optional<bool> one_short_of(const scoreboard_state& board, bonfire called) {
    const int c = board.curr_col;
    auto S = [&](int col) { return shape_of(board, col) == run_shape::single; };
    auto L = [&](int col) { return shape_of(board, col) == run_shape::long_run; };
    switch (called) {
        case bonfire::ox:  // L S S -> L S L
            if (L(c - 2) && S(c - 1) && S(c)) return true;
            break;
        case bonfire::sheep:  // S S -> S S S
            if (S(c - 1) && S(c)) return false;
            break;
        case bonfire::goat:  // S L S -> S L S S
            if (S(c - 2) && L(c - 1) && S(c)) return false;
            break;
        case bonfire::bird:  // L S -> L L
            if (L(c - 1) && S(c)) return true;
            break;
    }
    return std::nullopt;
}

void arm_won(method_effects& fx, bonfire_state& fires, const track_rules& rules, int ultra_frames) {
    switch (rules.mode) {
        case track_mode::tracker:
            fx.stop_bet_hints = true;
            fires.success = 1;
            fx.alarm = alarm_request{"obj_tracker_ctrl", 0, 90};
            break;
        case track_mode::shoe_simulator:
            fires.success = 1;
            fx.alarm = alarm_request{"obj_sim_ctrl_new", 11, 120};
            break;
        case track_mode::ultra_simulator:
            fires.success = 1;
            fx.alarm = alarm_request{"obj_bvuhss_ctrl", 11, ultra_frames};
            break;
        case track_mode::practice:  // the table's payout ends the shoe; success stays 0 there
            fx.show_advice_panel = true;
            fx.alarm = alarm_request{"obj_advisory_ctrl", 4, 90};
            break;
    }
}

}  // namespace

int lit(const bonfire_state& s, bonfire b) {
    switch (b) {
        case bonfire::ox: return s.ox_lit;
        case bonfire::sheep: return s.sheep_lit;
        case bonfire::goat: return s.goat_lit;
        case bonfire::bird: break;
    }
    return s.bird_lit;
}

int frozen(const bonfire_state& s, bonfire b) {
    switch (b) {
        case bonfire::ox: return s.ox_frozen;
        case bonfire::sheep: return s.sheep_frozen;
        case bonfire::goat: return s.goat_frozen;
        case bonfire::bird: break;
    }
    return s.bird_frozen;
}

int lit_count(const bonfire_state& s) { return s.ox_lit + s.sheep_lit + s.goat_lit + s.bird_lit; }

void reset_bonfires(bonfire_state& s, track_mode mode) {
    const int success = s.success;
    const std::string reached = s.EOS_reached;
    s = bonfire_state{};
    if (mode != track_mode::tracker) s.success = success;
    if (mode != track_mode::ultra_simulator) s.EOS_reached = reached;
}

const char* sound_name(method_sound s) {
    switch (s) {
        case method_sound::won: return "won";
        case method_sound::won_ultra: return "won_ultra";
        case method_sound::lost: return "lost";
        case method_sound::advice: return "advice";
        case method_sound::rejected: break;
    }
    return "rejected";
}

bonfire pulse_animal(const bonfire_state& s) { return s.ox_lit ? bonfire::ox : bonfire::sheep; }

namespace detail {
void arm_won_effects(method_effects& fx, bonfire_state& fires, const track_rules& rules, int ultra_frames) {
    arm_won(fx, fires, rules, ultra_frames);
}
}  // namespace detail

namespace {

// One run of the tracking: the state it reads and writes, and the effects it collects.
struct tracking_run {
    const scoreboard_state& board;
    bonfire_state& fires;
    shoe_record& record;
    const track_rules& rules;
    method_effects& fx;
    bool ultra() const { return rules.mode == track_mode::ultra_simulator; }
};

// The advised decision came: the called metasequence is complete and the shoe is won (true). The
// other colour came: the opportunity is lost. A tie keeps the advice pending.
bool settle_advice(tracking_run& t) {
    if (t.fires.recommended.empty()) return false;
    if (t.board.curr_win == t.fires.recommended) {
        t.fx.won = true;
        t.fx.sounds.push_back(t.ultra() ? method_sound::won_ultra : method_sound::won);
        t.fx.animate = bonfire_from_call_name(t.fires.last_bonfire);
        t.fx.restart_animals = t.fx.animate.has_value();
        t.fires.game_over = 1;
        t.fx.stamp_sec_lapsed = t.ultra();
        arm_won(t.fx, t.fires, t.rules, 15);
        return true;
    }
    if (t.board.curr_win != std::string_view("T")) {
        t.fx.lost = true;
        t.record.BVUHSS_FaliedAttempts += 1;
        t.fx.sounds.push_back(method_sound::lost);
        t.fires.recommended.clear();
    }
    return false;
}

// Freezes a bonfire once; the third one frozen notes the column and hand it happened in.
void freeze(tracking_run& t, bonfire b) {
    int& flag = frozen_ref(t.fires, b);
    if (flag) return;
    flag = 1;
    t.fires.frozen_count += 1;
    t.fx.frozen.push_back(b);
    if (t.fires.frozen_count == 3) {
        t.record.BVUHSS_ColBonfireFrozen = t.board.curr_col;
        t.record.BVUHSS_HandBonfireFrozen = t.board.seq_count;
    }
}

// Lights the metasequence the board completes, if any, and counts its occurrence in the record.
void light_match(tracking_run& t) {
    const auto m = match_board(t.board);
    if (!m) return;
    const int c = t.board.curr_col;
    shoe_record& record = t.record;
    const std::string_view name = record_name(*m);
    t.fx.matched = m;
    t.fx.animate = m;
    t.fx.restart_animals = true;
    record.previous_bonfire = record.current_bonfire;
    record.current_bonfire = name;
    if (!lit(t.fires, *m)) {
        // The first lighting takes the first free place among those the column allows.
        t.fx.newly_lit = true;
        std::string* places[] = {&record.BVUHSS_1stBonfire, &record.BVUHSS_2ndBonfire,
                                 &record.BVUHSS_3rdBonfire};
        const int considered = c == 2 ? 1 : c == 3 ? 2 : 3;
        for (int i = 0; i < considered; ++i) {
            if (*places[i] == std::string_view("None")) {
                *places[i] = name;
                occurrences(record, *m) += 1;
                break;
            }
        }
    } else if (record.previous_bonfire != std::string_view("none") && record.previous_bonfire != name) {
        // A re-match counts as a new occurrence only after another metasequence matched.
        occurrences(record, *m) += 1;
    }
    lit_ref(t.fires, *m) = 1;
    if (*m == bonfire::ox || *m == bonfire::goat) freeze(t, *m);
}

// A lit sheep freezes on a long run, a lit bird on two singles in a row.
void freeze_by_runs(tracking_run& t) {
    const int c = t.board.curr_col;
    if (c < 3) return;
    if (t.fires.sheep_lit && shape_of(t.board, c) == run_shape::long_run) freeze(t, bonfire::sheep);
    if (t.fires.bird_lit && shape_of(t.board, c - 1) == run_shape::single &&
        shape_of(t.board, c) == run_shape::single)
        freeze(t, bonfire::bird);
}

// With three bonfires lit, the unlit one is the calling bonfire and the betting is on.
std::optional<bonfire> call_bonfire(tracking_run& t) {
    const auto called = only_unlit(t.fires);
    if (!called) return called;
    // The names are written again on every later entry: compare first, copy only on a change.
    if (t.record.BVUHSS_CallingBonfire != std::string_view(record_name(*called)))
        t.record.BVUHSS_CallingBonfire = record_name(*called);
    t.fires.bet_on = 1;
    t.fx.calling = called;
    if (t.fires.last_bonfire != std::string_view(call_name(*called))) t.fires.last_bonfire = call_name(*called);
    return called;
}

// After 25 decisions with fewer than three bonfires frozen the shoe is rejected. True when the
// mode ends the shoe there; with the restart option off the shoe stays on screen and the advice
// still runs.
bool reject_shoe(tracking_run& t) {
    if (t.board.seq_count < 25 || t.fires.frozen_count >= 3) return false;
    t.record.BVUHSS_SRA = "Yes";
    t.fx.rejected = true;
    t.fires.game_over = 1;
    t.fx.stamp_sec_lapsed = t.ultra();
    t.fx.sounds.push_back(method_sound::rejected);
    switch (t.rules.mode) {
        case track_mode::ultra_simulator:
            t.fx.alarm = alarm_request{"obj_bvuhss_ctrl", 11, 15};
            return true;
        case track_mode::shoe_simulator:
            t.fx.alarm = alarm_request{"obj_sim_ctrl_new", 11, 120};
            return true;
        case track_mode::tracker:
            if (!t.rules.can_restart) return false;
            t.fx.alarm = alarm_request{"obj_tracker_ctrl", 1, 120};
            return true;
        case track_mode::practice:
            if (!t.rules.can_restart) return false;
            t.fx.alarm = alarm_request{"obj_advisory_ctrl", 6, 120};
            return true;
    }
    return false;
}

// One decision short of the called metasequence: advise the colour that completes it.
void advise(tracking_run& t, std::optional<bonfire> called) {
    if (!t.fires.bet_on) return;
    if (called) {
        if (const auto same = one_short_of(t.board, *called)) {
            // The current run's colour, or the other one.
            const std::string& colour = t.board.lastcolor;
            if (*same) t.fx.advice = colour;
            else t.fx.advice.assign(1, colour == std::string_view("P") ? 'B' : 'P');
            if (!t.ultra()) t.fx.sounds.push_back(method_sound::advice);
            t.fires.recommended = t.fx.advice;
        }
    }
    t.fx.sync_advice_markers = true;
}

}  // namespace

method_effects track(const scoreboard_state& board, bonfire_state& fires, shoe_record& record,
                     const track_rules& rules, bool last_round) {
    method_effects fx;
    tracking_run t{board, fires, record, rules, fx};
    if (last_round) {
        fires.EOS_reached = "Yes";
        fx.eos_reached = true;
    }
    // A won shoe stops here, so the fourth bonfire never lights.
    if (settle_advice(t)) return fx;
    light_match(t);
    freeze_by_runs(t);
    fx.animate_lit_fast = t.ultra();
    const auto called = call_bonfire(t);
    if (reject_shoe(t)) return fx;
    advise(t, called);
    return fx;
}

decision_step enter_and_track(scoreboard_state& board, bonfire_state& fires, shoe_record& record,
                              const track_rules& rules, decision d, bool last_round) {
    decision_step step;
    step.entry = enter_decision(board, d);
    if (d != decision::tie || rules.tracks_ties())
        step.tracking = track(board, fires, record, rules, last_round);
    return step;
}

std::vector<decision_step> replay(scoreboard_state& board, bonfire_state& fires, shoe_record& record,
                                  const track_rules& rules, std::string_view letters) {
    std::vector<decision_step> steps;
    steps.reserve(letters.size());
    for (char ch : letters)
        if (const auto d = decision_from_letter(ch))
            steps.push_back(enter_and_track(board, fires, record, rules, *d));
    return steps;
}

}  // namespace core
