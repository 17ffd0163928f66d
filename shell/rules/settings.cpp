/*
 * Reads share one path: a key supplies section, name and limits, the ini store returns a raw
 * number or the default, and apply_limits brings it into range. Writes pass the value on as given.
 * The group functions walk lists that pair a key with a struct member, so the list order is the
 * order of access. Functions named load and save open the file themselves, while those named read
 * and write use an ini object that the caller has already opened.
 */
#include "shell/rules/settings.h"

#include <array>
#include <cmath>

namespace shell {
namespace {

// The array size must follow the list: with fewer entries than 30, the tail would hold null
// pointers.
constexpr std::array<const SettingKey*, 30> kAllKeys = {
    &key::Agreement,      &key::Cutcards,       &key::Shuffle,           &key::Restart,
    &key::Sound,          &key::Restart_Simulator, &key::Autostart,      &key::Stop,
    &key::Speed,          &key::Restart_Tracker, &key::Restart_Advisory, &key::Restart_Normal,
    &key::Restart_Junket, &key::Restart_Tambel, &key::Normal_Play,       &key::Balance_Won,
    &key::Normal_Max,     &key::Auto_normal,    &key::Tambel,            &key::c_888,
    &key::c_8888,         &key::c_88888,        &key::c_888888,          &key::Comission,
    &key::Normal_Level,   &key::Actual,         &key::Next,              &key::Actual_normal,
    &key::Next_normal,    &key::Number,
};

using OF = Field<OptionValues>;
// The row order is the order of writing. Size and rows must agree, because a missing row would
// leave null pointers that read_fields and write_fields dereference.
constexpr std::array<OF, 12> kOptionFields = {{
    {&key::Cutcards, &OptionValues::cutcards},
    {&key::Shuffle, &OptionValues::shuffle},
    {&key::Restart, &OptionValues::restart},
    {&key::Sound, &OptionValues::sound},
    {&key::Restart_Simulator, &OptionValues::restart_simulator},
    {&key::Autostart, &OptionValues::autostart},
    {&key::Stop, &OptionValues::stop},
    {&key::Restart_Tracker, &OptionValues::restart_tracker},
    {&key::Restart_Advisory, &OptionValues::restart_advisory},
    {&key::Restart_Normal, &OptionValues::restart_normal},
    {&key::Restart_Junket, &OptionValues::restart_junket},
    {&key::Restart_Tambel, &OptionValues::restart_tambel},
}};

using EF = Field<EightsValues>;
// The chip and commission keys also appear in kStartupFields, so both groups see the same stored
// values through different structs.
constexpr std::array<EF, 6> kEightsFields = {{
    {&key::Tambel, &EightsValues::tambel},
    {&key::c_888, &EightsValues::c_888},
    {&key::c_8888, &EightsValues::c_8888},
    {&key::c_88888, &EightsValues::c_88888},
    {&key::c_888888, &EightsValues::c_888888},
    {&key::Comission, &EightsValues::comission},
}};

using SF = Field<StartupValues>;
// Member names differ from key names in places: Number fills viewernumber and Comission fills
// house_comm. A swapped pairing would still compile, since every member is a double.
constexpr std::array<SF, 10> kStartupFields = {{
    {&key::Agreement, &StartupValues::agreement},
    {&key::Number, &StartupValues::viewernumber},
    {&key::Normal_Play, &StartupValues::normal_play},
    {&key::Tambel, &StartupValues::balance_tambel},
    {&key::c_888, &StartupValues::c_888},
    {&key::c_8888, &StartupValues::c_8888},
    {&key::c_88888, &StartupValues::c_88888},
    {&key::c_888888, &StartupValues::c_888888},
    {&key::Comission, &StartupValues::house_comm},
    {&key::Sound, &StartupValues::sound_activated},
}};

using MF = Field<StartMenuValues>;
// Sound is left out here because the start-up group reads it.
constexpr std::array<MF, 15> kStartMenuFields = {{
    {&key::Cutcards, &StartMenuValues::can_cutcards},
    {&key::Shuffle, &StartMenuValues::can_shuffle},
    {&key::Restart, &StartMenuValues::can_restart},
    {&key::Restart_Simulator, &StartMenuValues::can_restart_sim},
    {&key::Autostart, &StartMenuValues::can_autostart_sim},
    {&key::Stop, &StartMenuValues::stop_simulator},
    {&key::Speed, &StartMenuValues::speed_sim},
    {&key::Restart_Tracker, &StartMenuValues::can_restart_tracker},
    {&key::Restart_Advisory, &StartMenuValues::can_restart_advisory},
    {&key::Restart_Normal, &StartMenuValues::can_restart_normal},
    {&key::Restart_Junket, &StartMenuValues::can_restart_junket},
    {&key::Restart_Tambel, &StartMenuValues::can_restart_tambel},
    {&key::Normal_Max, &StartMenuValues::balance_max},
    {&key::Balance_Won, &StartMenuValues::balance_won},
    {&key::Normal_Level, &StartMenuValues::normal_level},
}};

// Takes the name apart from the key so that fixed keys and run keys, whose names are built per
// run, get the same default and range handling.
double read_value(const plat::IniFile& ini, std::string_view section, const std::string& name,
                  const Limits& lim) {
    // The ini store gives the default for a missing key or a value that is not a finite number.
    const double raw = ini.read_real(std::string(section), name, lim.def);
    return apply_limits(lim, raw);
}

// Members without a row keep the value they had in `out`. Callers pass the span from the group
// functions, since T cannot be deduced from a std::array.
template <class T>
void read_fields(const plat::IniFile& ini, std::span<const Field<T>> fields, T& out) {
    for (const auto& f : fields) out.*(f.member) = read_setting(ini, *f.key);
}

template <class T>
void write_fields(plat::IniFile& ini, std::span<const Field<T>> fields, const T& in) {
    for (const auto& f : fields) write_setting(ini, *f.key, in.*(f.member));
}

// One access to the settings file: open, let `fn` read or write, close (saving what was written).
template <class Fn>
bool with_settings(Fn fn) {
    plat::IniFile ini;
    // When the open fails, `fn` never runs, so anything it would have set keeps its earlier value.
    if (!ini.open(kSettingsFile)) return false;
    fn(ini);
    return ini.close();
}

}  // namespace

std::span<const SettingKey* const> all_setting_keys() { return kAllKeys; }

double apply_limits(const Limits& lim, double raw) {
    // This must come first: NaN fails every comparison below, so a clamped key would end up at its
    // upper bound.
    if (!std::isfinite(raw)) return lim.def;
    // Flags are decided before rounding, so 0.4 counts as 1 instead of rounding down to 0.
    if (lim.out == OutOfRange::flag) return raw == 0 ? 0 : 1;
    // Rounding precedes the range test. For Speed, 3.4 becomes 3 and is accepted, while 3.6
    // becomes 4 and gives the default 2. For Normal_Level, which clamps, 7 gives 6 and 0 gives 1.
    double v = lim.whole ? std::round(raw) : raw;
    if (v >= lim.lo && v <= lim.hi) return v;
    if (lim.out == OutOfRange::use_default) return lim.def;
    return v < lim.lo ? lim.lo : lim.hi;
}

double read_setting(const plat::IniFile& ini, const SettingKey& k) {
    return read_value(ini, k.section, std::string(k.key), k.limits);
}

bool write_setting(plat::IniFile& ini, const SettingKey& k, double value) {
    return ini.write_real(std::string(k.section), std::string(k.key), value);
}

std::string run_key_name(const RunKey& k, long run) { return std::string(k.prefix) + std::to_string(run); }

double read_run_setting(const plat::IniFile& ini, const RunKey& k, long run) {
    return read_value(ini, k.section, run_key_name(k, run), k.limits);
}

bool write_run_setting(plat::IniFile& ini, const RunKey& k, long run, double value) {
    return ini.write_real(std::string(k.section), run_key_name(k, run), value);
}

double load_setting(const SettingKey& k) {
    plat::IniFile ini;
    ini.open(kSettingsFile);
    return read_setting(ini, k);  // a closed IniFile reads every key as its default
}

// Success needs both results: `ok` says the store took the value, `saved` that the file opened and
// closed properly. `ok` starts false so that a failed open reports failure.
bool save_setting(const SettingKey& k, double value) {
    bool ok = false;
    const bool saved = with_settings([&](plat::IniFile& ini) { ok = write_setting(ini, k, value); });
    return ok && saved;
}

void write_options(plat::IniFile& ini, const OptionValues& v) { write_fields(ini, option_fields(), v); }
bool save_options(const OptionValues& v) {
    return with_settings([&](plat::IniFile& ini) { write_options(ini, v); });
}

// One chip of each kind gives 987,552. At the limit of 1,000,000,000 of each, the sum is
// 987,552,000,000,000, still below the largest exact whole double, so no unit is lost.
double eights_wallet(double c_888, double c_8888, double c_88888, double c_888888) {
    return 888 * c_888 + 8888 * c_8888 + 88888 * c_88888 + 888888 * c_888888;
}

// The stored tambel is returned as read, not recomputed from the chip counts, so the two can
// differ.
EightsValues read_eights(const plat::IniFile& ini) {
    EightsValues v;
    read_fields(ini, eights_fields(), v);
    return v;
}
void write_eights(plat::IniFile& ini, const EightsValues& v) { write_fields(ini, eights_fields(), v); }
bool save_eights(const EightsValues& v) {
    return with_settings([&](plat::IniFile& ini) { write_eights(ini, v); });
}

StartupValues read_startup(const plat::IniFile& ini) {
    StartupValues v;
    read_fields(ini, startup_fields(), v);
    return v;
}
// The result of the open is not needed: an unopened ini object yields the defaults, so a missing
// file still gives a complete set of values.
StartupValues load_startup() {
    plat::IniFile ini;
    ini.open(kSettingsFile);
    return read_startup(ini);
}

StartMenuValues read_start_menu(const plat::IniFile& ini) {
    StartMenuValues v;
    read_fields(ini, start_menu_fields(), v);
    return v;
}
// Works like load_startup when the file cannot be opened: each field receives its key's default.
StartMenuValues load_start_menu() {
    plat::IniFile ini;
    ini.open(kSettingsFile);
    return read_start_menu(ini);
}

// These spans point into the constant arrays above, which live as long as the program, so a caller
// may keep them.
std::span<const Field<OptionValues>> option_fields() { return kOptionFields; }
std::span<const Field<EightsValues>> eights_fields() { return kEightsFields; }
std::span<const Field<StartupValues>> startup_fields() { return kStartupFields; }
std::span<const Field<StartMenuValues>> start_menu_fields() { return kStartMenuFields; }

}  // namespace shell
