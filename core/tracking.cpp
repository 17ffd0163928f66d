/*
 * Turns the answers of the pure rules into what the player sees and hears. An entry records its
 * decision in g::board, then places its icon from the mark just recorded. The tracking and
 * end-of-shoe scripts call a rule function on the shared g:: states and hand the returned
 * method_effects to apply_effects, which makes the markers, moves the animals, plays sounds and
 * arms alarms. The rule must run before its display, because the display reads the states again
 * for lit animals and pulse frames. Scripts that change those states hold a shared_mirror, so the
 * shell's two globals agree with the rules' copies when they end.
 */
#include "core/tracking.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/method_markers.h"
#include "core/scoreboard_panel.h"
#include "platform/datetime.h"
#include "platform/engine/sound.h"
#include "platform/vars.h"
#include "shell/routines.h"

namespace core {
namespace {

// `success` and `ddcoltie` are shell globals; the rules keep their own copies. Every script loads
// them into the rules' state on entry and writes them back on exit, so both names always agree.
class shared_mirror {
public:
    // The shell's values win on entry: whatever the rules' copies held is overwritten. The casts
    // drop any fraction.
    shared_mirror() {
        g::fires.success = static_cast<int>(g::success);
        g::board.ddcoltie = static_cast<int>(g::ddcoltie);
    }
    // Runs on early returns too, so a script that gives up still writes back what it loaded. A
    // value put straight into the shell's globals while the mirror lives is lost here; scripts
    // must change the rules' copies instead.
    ~shared_mirror() {
        g::success = g::fires.success;
        g::ddcoltie = g::board.ddcoltie;
    }
    // A copy would write back a second time when it ended, so copying is barred.
    shared_mirror(const shared_mirror&) = delete;
    shared_mirror& operator=(const shared_mirror&) = delete;
};

// Joins the values from index `from` on with commas: {0,3,1,2} from 1 gives "3,1,2". A start at or
// past the end gives an empty string.
std::string join_ints(const std::vector<int>& v, size_t from) {
    std::string out;
    for (size_t i = from; i < v.size(); ++i) {
        if (!out.empty()) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

// A field of one of the rules' states, registered as a global under its own name.
template <class State>
struct state_field {
    const char* name;
    // A pointer to member names the field without naming an object, so the tables below can be
    // constants and the object is supplied by add_fields.
    std::variant<int State::*, std::string State::*> member;
};

// N is deduced from the table, so a new row is registered without a count to update.
template <class State, std::size_t N>
void add_fields(plat::VarRegistry& v, State& state, const state_field<State> (&fields)[N]) {
    // The visit picks the int or the string form of add for each row. The address passed is that
    // of the live field, so `state` has to be a lasting object, as the g:: states are.
    for (const state_field<State>& f : fields)
        std::visit([&](auto member) { v.add(f.name, &(state.*member)); }, f.member);
}

// `ddcoltie` is left out on purpose of this table: it is a shell global, and the board's field is
// only its mirror.
constexpr state_field<scoreboard_state> kBoardFields[] = {
    {"sequence", &scoreboard_state::sequence},
    {"seq_count", &scoreboard_state::seq_count},
    {"tie_count", &scoreboard_state::tie_count},
    {"tie_streak", &scoreboard_state::tie_streak},
    {"curr_win", &scoreboard_state::curr_win},
    {"last_win", &scoreboard_state::last_win},
    {"lastcolor", &scoreboard_state::lastcolor},
    {"curr_col", &scoreboard_state::curr_col},
    {"curr_row", &scoreboard_state::curr_row},
    {"dcol", &scoreboard_state::dcol},
    {"drow", &scoreboard_state::drow},
    {"turn", &scoreboard_state::turn},
    {"t_col", &scoreboard_state::t_col},
    {"t_row", &scoreboard_state::t_row},
    {"sequence_retained", &scoreboard_state::sequence_retained},
};

// `success` has no row here for the same reason as `ddcoltie` above.
constexpr state_field<bonfire_state> kBonfireFields[] = {
    {"ox_lit", &bonfire_state::ox_lit},
    {"sheep_lit", &bonfire_state::sheep_lit},
    {"goat_lit", &bonfire_state::goat_lit},
    {"bird_lit", &bonfire_state::bird_lit},
    {"ox_frozen", &bonfire_state::ox_frozen},
    {"sheep_frozen", &bonfire_state::sheep_frozen},
    {"goat_frozen", &bonfire_state::goat_frozen},
    {"bird_frozen", &bonfire_state::bird_frozen},
    {"frozen_count", &bonfire_state::frozen_count},
    {"bet_on", &bonfire_state::bet_on},
    {"last_bonfire", &bonfire_state::last_bonfire},
    {"recommended", &bonfire_state::recommended},
    {"game_over", &bonfire_state::game_over},
    {"EOS_reached", &bonfire_state::EOS_reached},
};

constexpr state_field<eos_state> kEosFields[] = {
    {"EOS_solutions", &eos_state::EOS_solutions},
    {"EOS1", &eos_state::EOS1},
    {"EOS2", &eos_state::EOS2},
    {"EOS3", &eos_state::EOS3},
    {"EOS_processed", &eos_state::EOS_processed},
    {"EOS_won", &eos_state::EOS_won},
    {"EOS_not_completed", &eos_state::EOS_not_completed},
};

// The strings are the names other code looks up, so they are kept letter for letter, odd spellings
// included; renaming a member does not rename its global.
constexpr state_field<shoe_record> kRecordFields[] = {
    {"BVUHSS_SRA", &shoe_record::BVUHSS_SRA},
    {"BVUHSS_1stBonfire", &shoe_record::BVUHSS_1stBonfire},
    {"BVUHSS_2ndBonfire", &shoe_record::BVUHSS_2ndBonfire},
    {"BVUHSS_3rdBonfire", &shoe_record::BVUHSS_3rdBonfire},
    {"BVUHSS_ColBonfireFrozen", &shoe_record::BVUHSS_ColBonfireFrozen},
    {"BVUHSS_HandBonfireFrozen", &shoe_record::BVUHSS_HandBonfireFrozen},
    {"BVUHSS_CallingBonfire", &shoe_record::BVUHSS_CallingBonfire},
    {"BVUHSS_FaliedAttempts", &shoe_record::BVUHSS_FaliedAttempts},
    {"BVUHSS_Won_Attempt", &shoe_record::BVUHSS_Won_Attempt},
    {"BVUHSS_PLRU_Hand", &shoe_record::BVUHSS_PLRU_Hand},
    {"BVUHSS_Tot_Col", &shoe_record::BVUHSS_Tot_Col},
    {"BVUHSS_Num_Oxen", &shoe_record::BVUHSS_Num_Oxen},
    {"BVUHSS_Num_Sheep", &shoe_record::BVUHSS_Num_Sheep},
    {"BVUHSS_Num_Goats", &shoe_record::BVUHSS_Num_Goats},
    {"BVUHSS_Num_Birds", &shoe_record::BVUHSS_Num_Birds},
    {"BVUHSS_Num_1decisions", &shoe_record::BVUHSS_Num_1decisions},
    {"BVUHSS_Num_2decisions", &shoe_record::BVUHSS_Num_2decisions},
    {"BVUHSS_Num_3Mdecisions", &shoe_record::BVUHSS_Num_3Mdecisions},
    {"current_bonfire", &shoe_record::current_bonfire},
    {"previous_bonfire", &shoe_record::previous_bonfire},
};

// Plain int and string fields go in by address. The vectors and the grid have no such form, so
// they are offered as views that build a text from the current board.
void register_state_fields() {
    auto& v = plat::vars();
    add_fields(v, g::board, kBoardFields);
    add_fields(v, g::fires, kBonfireFields);
    add_fields(v, g::eos, kEosFields);
    add_fields(v, g::record, kRecordFields);
    // Run lengths from column 1 on; the taken cells as "col:row" pairs; the mark of each decision.
    v.add_view("numicons", [] { return join_ints(g::board.numicons, 1); });
    // Lists occupied cells despite its name, column by column and downwards within each: cells
    // (0,0), (0,1) and (1,0) give "0:0 0:1 1:0".
    v.add_view("cellfree", [] {
        std::string out;
        for (int c = 0; c < board_columns(g::board); ++c)
            for (int r = 0; r < kGridRows; ++r)
                if (!cell_free(g::board, c, r)) {
                    if (!out.empty()) out += ' ';
                    out += std::to_string(c) + ':' + std::to_string(r);
                }
        return out;
    });
    // Starts at 1 because index 0 holds no decision. A Player mark at column 1, row 0 followed by
    // a Banker mark at column 2, row 0 gives "P1:0 B2:0".
    v.add_view("seq_id", [] {
        std::string out;
        for (size_t i = 1; i < g::board.seq_id.size(); ++i) {
            const board_mark& m = g::board.seq_id[i];
            if (!out.empty()) out += ' ';
            out += m.kind == mark_kind::player ? 'P' : m.kind == mark_kind::banker ? 'B' : 'T';
            out += std::to_string(m.col) + ':' + std::to_string(m.row);
        }
        return out;
    });
}

// The method's own sounds; "won" and "lost" are the shell's.
void define_method_sounds() {
    using plat::Tone;
    // Two rising chimes: a bet is advised.
    plat::sound_define(sound_name(method_sound::advice),
                       plat::synth({{880, 0, 0.18, 0.32, 0.003, 0.12, 0, 0.35},
                                    {1174.7, 0, 0.28, 0.32, 0.003, 0.18, 0, 0.35, 0.1}}));
    // A low falling double knock: the shoe is rejected.
    plat::sound_define(sound_name(method_sound::rejected),
                       plat::synth({{330, 220, 0.22, 0.4, 0.005, 0.14, 0.05, 0.2},
                                    {262, 175, 0.3, 0.4, 0.005, 0.18, 0.05, 0.2, 0.18}}));
    // A short bright arpeggio for the simulator's wins, which come many a minute.
    plat::sound_define(sound_name(method_sound::won_ultra),
                       plat::synth({{659.3, 0, 0.08, 0.25, 0.002, 0.05, 0, 0.3},
                                    {784, 0, 0.08, 0.25, 0.002, 0.05, 0, 0.3, 0.06},
                                    {1046.5, 0, 0.16, 0.25, 0.002, 0.1, 0, 0.3, 0.12}}));
}

// Gives the resets a usable mode even where g::mode does not track; the tracker's then stands in.
track_mode mode_or_tracker() {
    track_rules r;
    return current_track_rules(r) ? r.mode : track_mode::tracker;
}

void play_method_sound(method_sound s) {
    if (g::sound_on == 1) shell::play_sound(sound_name(s));
}

template <class T>
void destroy_all() {
    shell::instance_destroy_object<T>();
}

// The kind is not checked: whatever is alive, active and covers the point is destroyed, so the
// probe point decides what goes.
void destroy_covering(const board_point& p) {
    for (plat::Instance* i : plat::engine().all())
        if (i->alive() && i->active() && i->contains_point(p.x, p.y)) plat::instance_destroy(i);
}

// The rules name the controller by text. If that kind is not registered or has no instance on the
// screen, the request is dropped; otherwise only the first instance gets the alarm.
void arm_alarm(const alarm_request& a) {
    const plat::Kind* k = plat::engine().kind_by_name(std::string(a.object));
    if (!k) return;
    if (plat::Instance* ctrl = plat::engine().first_of(k)) ctrl->alarm_set(a.alarm, a.frames);
}

// May return null when the animal is not on the screen, so callers test the result. Bird sits
// after the switch so that each path returns something.
plat::Instance* animal_of(bonfire b) {
    switch (b) {
        case bonfire::ox: return plat::instance_first<obj_ox>();
        case bonfire::sheep: return plat::instance_first<obj_sheep>();
        case bonfire::goat: return plat::instance_first<obj_goat>();
        case bonfire::bird: break;
    }
    return plat::instance_first<obj_bird>();
}

plat::Instance* make_calling_marker(bonfire b, const board_point& p) {
    switch (b) {
        case bonfire::ox: return plat::instance_create<obj_bet_ox>(p.x, p.y);
        case bonfire::sheep: return plat::instance_create<obj_bet_sheep>(p.x, p.y);
        case bonfire::goat: return plat::instance_create<obj_bet_goat>(p.x, p.y);
        case bonfire::bird: break;
    }
    return plat::instance_create<obj_bet_bird>(p.x, p.y);
}

// Puts on the screen what one run of the tracking (or an end-of-shoe outcome) decided, in the order
// of the fields of method_effects.
void apply_effects(const method_effects& fx, track_mode mode, bool end_of_shoe) {
    // All positions come from the mode and the current g::y0, so the same effects land correctly
    // on differently laid out screens.
    const method_places at = places_for(mode, g::y0);

    // The old prompt and markers are removed before the won marker and its message are made.
    if (fx.won) {
        destroy_all<obj_prompt>();
        destroy_all<calling_marker>();
        destroy_all<advice_marker>();
        destroy_all<obj_msg_nextbet>();
        shell::activate_objects();
        plat::instance_create<obj_won>(at.won_marker.x, at.won_marker.y);
        const board_point msg = end_of_shoe ? at.eos_won_message : at.won_message;
        // The message names what won: the called bonfire, or the end-of-shoe advice.
        plat::instance_create<obj_won_msg>(msg.x, msg.y)->image_index = end_of_shoe ? 1 : 0;
    }

    if (fx.lost) {
        // Comes before the removal below, since destroy_covering passes over inactive instances.
        shell::activate_objects();
        // Read once, so that the lost marker and the next-bet message start on the same frame as
        // the pulsing animal.
        const double pulse = pulse_frame();
        // An end-of-shoe loss on the practice table leaves the advice marker standing; any other
        // loss removes it, by point or by kind as the mode's places say.
        if (!end_of_shoe || mode != track_mode::practice) {
            if (at.by_probe) destroy_covering(at.advice_probe);
            else destroy_all<advice_marker>();
        }
        auto* lost = plat::instance_create<obj_lost>(at.lost_marker.x, at.lost_marker.y);
        auto* next = plat::instance_create<obj_msg_nextbet>(at.next_bet_message.x, at.next_bet_message.y);
        lost->image_index = pulse;
        next->image_index = pulse;
        // The message is still created, only not drawn, so code that looks for it finds it.
        if (fx.next_bet_hidden) next->visible = false;
    }

    if (fx.animate) {
        // Setting every animal back to frame 0 before the new one starts keeps their animations in
        // step.
        if (fx.restart_animals)
            plat::with_all<bonfire_animal>([](bonfire_animal& a) { a.image_index = 0; });
        if (plat::Instance* a = animal_of(*fx.animate)) a->image_speed = 0.1;
    }

    // Follows the step above, so when both are asked for, a lit animal ends at speed 0.2, not 0.1.
    if (fx.animate_lit_fast)
        plat::with_all<bonfire_animal>([](bonfire_animal& a) {
            if (lit(g::fires, a.which())) a.image_speed = 0.2;
        });

    if (fx.calling) {
        make_calling_marker(*fx.calling, at.calling_marker);
        plat::instance_create<obj_prompt>(at.prompt.x, at.prompt.y);
    }

    if (fx.rejected) plat::instance_create<obj_SRA25>(at.rejection_message.x, at.rejection_message.y);

    // Any text other than "P" or "B", the empty one included, makes no marker.
    if (fx.advice == "P") plat::instance_create<obj_bet_player>(at.advice_marker.x, at.advice_marker.y);
    else if (fx.advice == "B") plat::instance_create<obj_bet_banker>(at.advice_marker.x, at.advice_marker.y);

    // The frame is read afresh here, after a possible restart of the animals: if they were just
    // set to 0, the markers get 0 as well. Running after the creation above lets a new marker take
    // part.
    if (fx.sync_advice_markers) {
        const double pulse = pulse_frame();
        plat::with_all<advice_marker>([pulse](advice_marker& m) { m.image_index = pulse; });
    }

    // `stt` is looked up by name in the registry; the result is the whole span from that moment to
    // now.
    if (fx.stamp_sec_lapsed)
        g::sec_lapsed = static_cast<double>(plat::date_second_span(plat::vars().number("stt"), plat::date_now()));

    if (fx.stop_bet_hints)
        plat::with_all<tracker_ctrl_base>([](tracker_ctrl_base& c) { c.draw_last = 0; });

    if (fx.show_advice_panel) plat::engine().views[2].visible = true;

    for (method_sound s : fx.sounds) play_method_sound(s);

    if (fx.alarm) arm_alarm(*fx.alarm);
}

// Creates the icon or tie marker of one entry at its cell and keeps it under its decision number.
void place_mark(const entry_result& r) {
    // The same column and row lie at a different height on screens with a lifted board, so the
    // screen's name takes part in the position.
    const bool lifted = board_lifted_on(plat::engine().screen_name());
    const board_point p = cell_centre(r.mark.col, r.mark.row, g::y0, lifted);
    plat::Instance* made = nullptr;
    switch (r.mark.kind) {
        case mark_kind::player: made = plat::instance_create<obj_player_icon>(p.x, p.y); break;
        case mark_kind::banker: made = plat::instance_create<obj_banker_icon>(p.x, p.y); break;
        case mark_kind::tie: {
            // One marker per cell: a new tie replaces the one standing exactly there.
            for (plat::Instance* t : plat::engine().of_kind(obj_tie_icon::static_kind()))
                if (t->x == p.x && t->y == p.y) plat::instance_destroy(t);
            made = plat::instance_create<obj_tie_icon>(p.x, p.y);
            made->image_index = r.mark.frame;
            break;
        }
    }
    // A negative number is raised to 0 first; converted directly to size_t it would become huge
    // and the resize would fail.
    const auto n = static_cast<size_t>(std::max(r.decision_number, 0));
    // Grows the list just enough: with 4 entries and decision 6 it becomes 7 long, and places 4
    // and 5 hold empty handles.
    if (g::seq_id.size() <= n) g::seq_id.resize(n + 1);
    g::seq_id[n] = made;
}

// The latest decision's mark as the board recorded it.
void place_latest(mark_kind expected) {
    // Draws nothing when there is no decision yet, when the count runs past the recorded marks, or
    // when the latest mark is of another kind than the script called for.
    const auto n = static_cast<size_t>(g::board.seq_count);
    if (n == 0 || n >= g::board.seq_id.size() || g::board.seq_id[n].kind != expected) return;
    entry_result r;
    r.decision_number = g::board.seq_count;
    r.mark = g::board.seq_id[n];
    r.clear_tie_markers = expected == mark_kind::tie;
    place_mark(r);
}

void enter(decision d) {
    shared_mirror m;
    // Must come first: the calls below draw the latest mark, which this line records.
    enter_decision(g::board, d);
    switch (d) {
        case decision::player: script_player_clicked_codes(); break;
        case decision::banker: script_banker_clicked_codes(); break;
        case decision::tie: script_tie_clicked_codes(); break;
    }
}

void clear_last_round() {
    g::last_round_alert = 0;
    g::last_round = 0;
    g::display_end_shoe_msg = 0;
}

}  // namespace

// Returns false and leaves `out` untouched for a mode that does not track. The restart option is
// read from the setting of the tracker or the practice table; other tracked modes get 0.
bool current_track_rules(track_rules& out) {
    const auto mode = track_mode_from_name(g::mode);
    if (!mode) return false;
    out.mode = *mode;
    out.can_restart = *mode == track_mode::tracker    ? static_cast<int>(g::can_restart_tracker)
                      : *mode == track_mode::practice ? static_cast<int>(g::can_restart_advisory)
                                                      : 0;
    return true;
}

// Which animal leads depends on the bonfires as they stand now, so the result can change within
// one script.
double pulse_frame() {
    const plat::Instance* a = animal_of(pulse_animal(g::fires));
    return a ? a->image_index : 0;
}

void register_tracking_globals() {
    auto& v = plat::vars();
#define BACCARAT_REG(n) v.add(#n, &g::n);
    // Each name in the lists expands to an add of its text and address, so a name added to the
    // header's list is both declared and registered.
    TRACKING_NUMBERS(BACCARAT_REG)
    TRACKING_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
    register_state_fields();
    define_method_sounds();
    register_method_art();
}

void script_initializer() { reset_shoe_record(g::record); }

void script_player_clicked() { enter(decision::player); }
void script_banker_clicked() { enter(decision::banker); }
void script_tie_clicked() { enter(decision::tie); }

void script_player_clicked_codes() { place_latest(mark_kind::player); }
void script_banker_clicked_codes() { place_latest(mark_kind::banker); }
void script_tie_clicked_codes() { place_latest(mark_kind::tie); }

void script_undo() {
    shared_mirror m;
    // A copy, because the board reset below would take the original with it; it is put back
    // afterwards.
    const std::string retained = g::board.sequence_retained;
    if (retained.empty()) return;
    track_rules rules;
    if (!current_track_rules(rules)) rules.mode = track_mode::tracker;
    // The screen has been cleared and a fresh controller made; resetting again here makes the replay
    // stand on an empty board whatever the caller did.
    for (auto& h : g::seq_id)
        if (plat::Instance* i = h.get_any()) plat::instance_destroy(i);
    g::seq_id.clear();
    reset_scoreboard(g::board, true);
    g::board.sequence_retained = retained;
    reset_bonfires(g::fires, track_mode::tracker);
    reset_eos_advice(g::eos, track_mode::tracker);
    reset_eos_judgement(g::eos);
    // The replay is given this same record, so a count left from before the undo would be added to
    // again.
    g::record.BVUHSS_FaliedAttempts = 0;
    clear_last_round();
    g::EOS_placed = 0;
    g::EOS_to_read = 0;
    // Drops the last letter: "PBT" replays "PB", and "P" replays nothing, leaving an empty board.
    // The early return on an empty string keeps size() - 1 from wrapping round. The view points
    // into the local copy, so the replay may change the board's own string.
    const auto steps = replay(g::board, g::fires, g::record, rules,
                              std::string_view(retained).substr(0, retained.size() - 1));
    // The whole replay is done before the first icon is made, so effects that consult g::fires see
    // the bonfires after the last step, not those of the step being shown. Steps without tracking
    // only get their mark.
    for (const decision_step& s : steps) {
        place_mark(s.entry);
        if (s.tracking) apply_effects(*s.tracking, rules.mode, false);
    }
}

void script_bonfires_light() {
    shared_mirror m;
    track_rules rules;
    if (!current_track_rules(rules)) return;  // the casino, junket and eights tables keep the board only
    // The rule changes the states and reports what happened; nothing is on the screen until the
    // next call.
    const method_effects fx = track(g::board, g::fires, g::record, rules, g::last_round == 1);
    apply_effects(fx, rules.mode, false);
}

void script_EOS() {
    shared_mirror m;
    // Only computes: showing the advice is left to the caller's side.
    compute_eos_advice(g::eos, g::board, g::fires);
}

void script_EOS_won() {
    shared_mirror m;
    track_rules rules;
    if (!current_track_rules(rules)) return;
    const method_effects fx = eos_won(g::eos, g::fires, rules);
    apply_effects(fx, rules.mode, true);
}

void script_EOS_lost() {
    shared_mirror m;
    track_rules rules;
    if (!current_track_rules(rules)) return;
    // Unlike the win, a loss is also given the shoe's record to update.
    const method_effects fx = eos_lost(g::eos, g::fires, g::record, rules);
    apply_effects(fx, rules.mode, true);
}

void reset_screen_state() {
    g::fires.success = 0;
    g::last_round_alert = 0;
    g::display_end_shoe_msg = 0;
    // Arms judge_final_hand again for the new screen; it still waits until display_end_shoe_msg is
    // 1.
    g::EOS_to_read = 0;
    reset_eos_judgement(g::eos);
}

void judge_final_hand() {
    // A shoe won (or rejected) on that very hand keeps its won marker alone and counts no failed
    // attempt. The casino and junket tables judge no final hand.
    const std::string& s = plat::engine().screen_name();
    if (s == "NormalPlay" || s == "JunketPlay") return;
    // Lets the hand through once: with the message at 1 and the flag at 0 it is judged, the flag
    // becomes 1, and later frames stop here.
    if (g::EOS_to_read != 0 || g::display_end_shoe_msg != 1) return;
    if (g::fires.game_over != 0) return;
    switch (judge_final_decision(g::eos, g::board.curr_win)) {
        case eos_verdict::won: script_EOS_won(); break;
        case eos_verdict::lost: script_EOS_lost(); break;
        // Leaves before the flag is set, which is what makes the next try possible.
        case eos_verdict::not_judged: return;  // tried again next frame
    }
    g::EOS_to_read = 1;
}

// Because the mirror spans the resets, the cleared values also reach the shell's globals when it
// ends.
void reset_tracker_shoe() {
    shared_mirror m;
    reset_scoreboard(g::board, true);
    reset_bonfires(g::fires, track_mode::tracker);
    reset_eos_advice(g::eos, track_mode::tracker);
    g::EOS_placed = 0;
    g::game_outcome.clear();
    // Only forgets the handles; no icon is destroyed here, unlike in script_undo.
    g::seq_id.clear();
    clear_last_round();
}

void reset_dealt_shoe(bool tracked) {
    shared_mirror m;
    // Taken before the resets, which need it; an untracked table gets the tracker's mode for its
    // advice reset.
    const track_mode mode = mode_or_tracker();
    reset_scoreboard(g::board, false);
    // Without tracking the bonfires keep their values, and `success` is written back as it was
    // loaded.
    if (tracked) reset_bonfires(g::fires, mode);
    reset_eos_advice(g::eos, mode);
    g::P_wins_count = g::B_wins_count = 0;
    g::P9_count = g::P8_count = g::B9_count = g::B8_count = 0;
    // Goes together with the board reset above: both lists use the decision number as index, so
    // old handles would otherwise stand beside the new shoe's marks.
    g::seq_id.clear();
    clear_last_round();
}

}  // namespace core
