// The settings file Bug.ini: every section and key with its default and the range of values the app
// accepts from it, in one table. Every reader and writer of the file goes through this table, so a
// key's default and spelling cannot differ between two places.
//
// Reading a key never fails: a missing file, section or key, or a value that is not a finite number,
// gives the key's default. A number outside the key's range is brought back into it as the key's
// Limits say (clamped, replaced by the default, or, for flags, any non-zero value taken as 1).
// Writers store the values they are given; ranges apply on the way in only.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/ini.h"

namespace shell {

inline constexpr const char* kSettingsFile = "Bug.ini";

// What a read does with a finite number outside [lo, hi].
enum class OutOfRange {
    clamp,       // the nearest bound
    use_default, // the key's default
    flag,        // 0 stays 0, anything else is 1 (so a stray 5 counts as "on", as the option press treats it)
};

struct Limits {
    double def = 0;
    double lo = 0;
    double hi = 0;
    bool whole = false;  // rounded to the nearest whole number before the range test
    OutOfRange out = OutOfRange::clamp;
};

struct SettingKey {
    std::string_view section;
    std::string_view key;
    Limits limits;
};

// A key whose name carries a run number: prefix + the number in decimal without leading zeros.
struct RunKey {
    std::string_view section;
    std::string_view prefix;
    Limits limits;
};

namespace limits {
// Largest whole number a double holds exactly; no amount or count goes beyond it.
inline constexpr double kMaxWhole = 9007199254740992.0;
// 9999-12-31 as a date-time value; later (or negative) dates are treated as not set.
inline constexpr double kMaxDate = 2958465.0;

constexpr Limits flag(double def) { return {def, 0, 1, true, OutOfRange::flag}; }
// Whole amounts and counts of at least 0; a negative value reads as 0.
constexpr Limits whole_at_least_0(double def) { return {def, 0, kMaxWhole, true, OutOfRange::clamp}; }
// Chips held of one kind. A thousand million of each keeps the eights wallet they make well inside
// what a whole real holds and a count inside what an int holds; a larger stored count reads as this.
inline constexpr double kMaxChips = 1000000000.0;
constexpr Limits chip_count(double def) { return {def, 0, kMaxChips, true, OutOfRange::clamp}; }
// Date-times: 0 means not set; out of range reads as not set.
constexpr Limits date() { return {0, 0, kMaxDate, false, OutOfRange::use_default}; }
}  // namespace limits

// The table. Sections and keys are spelled as stored (`Comission` is spelled so in the file).
namespace key {
// Section Settings: options, the disclaimer agreement, the shoe simulator's speed.
inline constexpr SettingKey Agreement{"Settings", "Agreement", limits::flag(0)};
inline constexpr SettingKey Cutcards{"Settings", "Cutcards", limits::flag(1)};
inline constexpr SettingKey Shuffle{"Settings", "Shuffle", limits::flag(1)};
inline constexpr SettingKey Restart{"Settings", "Restart", limits::flag(1)};
inline constexpr SettingKey Sound{"Settings", "Sound", limits::flag(1)};
inline constexpr SettingKey Restart_Simulator{"Settings", "Restart_Simulator", limits::flag(0)};
inline constexpr SettingKey Autostart{"Settings", "Autostart", limits::flag(0)};
inline constexpr SettingKey Stop{"Settings", "Stop", limits::flag(1)};
// Speeds 1, 2, 3; anything else is not a speed the selector has, so it reads as the default.
inline constexpr SettingKey Speed{"Settings", "Speed", {2, 1, 3, true, OutOfRange::use_default}};
inline constexpr SettingKey Restart_Tracker{"Settings", "Restart_Tracker", limits::flag(0)};
inline constexpr SettingKey Restart_Advisory{"Settings", "Restart_Advisory", limits::flag(0)};
inline constexpr SettingKey Restart_Normal{"Settings", "Restart_Normal", limits::flag(0)};
inline constexpr SettingKey Restart_Junket{"Settings", "Restart_Junket", limits::flag(0)};
inline constexpr SettingKey Restart_Tambel{"Settings", "Restart_Tambel", limits::flag(0)};

// Section Balance: the casino wallet and honor data, the eights holdings and commission tally.
inline constexpr SettingKey Normal_Play{"Balance", "Normal_Play", limits::whole_at_least_0(1000000)};
inline constexpr SettingKey Balance_Won{"Balance", "Balance_Won", limits::whole_at_least_0(0)};
inline constexpr SettingKey Normal_Max{"Balance", "Normal_Max", limits::whole_at_least_0(1000000)};
inline constexpr SettingKey Auto_normal{"Balance", "Auto_normal", limits::whole_at_least_0(1000000)};
// 9 x 888 + 9 x 8,888 + 6 x 88,888 + 2 x 888,888: the value of the default holdings.
inline constexpr SettingKey Tambel{"Balance", "Tambel", limits::whole_at_least_0(2399088)};
inline constexpr SettingKey c_888{"Balance", "c_888", limits::chip_count(9)};
inline constexpr SettingKey c_8888{"Balance", "c_8888", limits::chip_count(9)};
inline constexpr SettingKey c_88888{"Balance", "c_88888", limits::chip_count(6)};
inline constexpr SettingKey c_888888{"Balance", "c_888888", limits::chip_count(2)};
// The tally grows by 5% of Banker wins (fractions of 0.2) and is saved unrounded between hands.
inline constexpr SettingKey Comission{"Balance", "Comission",
                                      {0, 0, limits::kMaxWhole, false, OutOfRange::clamp}};

// Section General: the casino honor level, 1 to 6 (a level never goes down, so clamp keeps the most).
inline constexpr SettingKey Normal_Level{"General", "Normal_Level", {1, 1, 6, true, OutOfRange::clamp}};

// Section Refresh: the three-day refresh clocks (Actual may hold the marker 177).
inline constexpr SettingKey Actual{"Refresh", "Actual", limits::date()};
inline constexpr SettingKey Next{"Refresh", "Next", limits::date()};
inline constexpr SettingKey Actual_normal{"Refresh", "Actual_normal", limits::date()};
inline constexpr SettingKey Next_normal{"Refresh", "Next_normal", limits::date()};

// Section Viewer: the number of the latest recorded ultra-high-speed run; a runaway value is held to a
// million. A new run's number is also above every run found in the storage folder, so neither a lost
// Number nor that limit makes a run overwrite a stored one.
inline constexpr SettingKey Number{"Viewer", "Number", {0, 0, 1000000, true, OutOfRange::clamp}};

// Section "Brixel Simulator": one pair per run. A shoe count outside 0..38 is no count the
// simulator offers, so it reads as 0 ("No data.").
inline constexpr RunKey Cycles{"Brixel Simulator", "Cycles_", {0, 0, 38, true, OutOfRange::use_default}};
inline constexpr RunKey Date{"Brixel Simulator", "Date_", limits::date()};
}  // namespace key

// Every fixed key of the table (the run keys are not listed: their names are made per run).
std::span<const SettingKey* const> all_setting_keys();

// A raw value from the file brought into the key's range (non-finite values are the caller's to
// catch; the reader below never passes one).
double apply_limits(const Limits& lim, double raw);

double read_setting(const plat::IniFile& ini, const SettingKey& k);
bool write_setting(plat::IniFile& ini, const SettingKey& k, double value);

std::string run_key_name(const RunKey& k, long run);  // "Cycles_12"
double read_run_setting(const plat::IniFile& ini, const RunKey& k, long run);
bool write_run_setting(plat::IniFile& ini, const RunKey& k, long run, double value);

// One access each: opens Bug.ini, reads or writes, closes.
double load_setting(const SettingKey& k);
bool save_setting(const SettingKey& k, double value);

// The twelve option keys, written together at every option press.
struct OptionValues {
    double cutcards = key::Cutcards.limits.def;
    double shuffle = key::Shuffle.limits.def;
    double restart = key::Restart.limits.def;
    double sound = key::Sound.limits.def;
    double restart_simulator = key::Restart_Simulator.limits.def;
    double autostart = key::Autostart.limits.def;
    double stop = key::Stop.limits.def;
    double restart_tracker = key::Restart_Tracker.limits.def;
    double restart_advisory = key::Restart_Advisory.limits.def;
    double restart_normal = key::Restart_Normal.limits.def;
    double restart_junket = key::Restart_Junket.limits.def;
    double restart_tambel = key::Restart_Tambel.limits.def;
};
// Writes Cutcards, Shuffle, Restart, Sound, Restart_Simulator, Autostart, Stop, Restart_Tracker,
// Restart_Advisory, Restart_Normal, Restart_Junket, Restart_Tambel, in that order.
void write_options(plat::IniFile& ini, const OptionValues& v);
bool save_options(const OptionValues& v);

// The eights group of section Balance.
struct EightsValues {
    double tambel = key::Tambel.limits.def;  // the wallet at the moment of the save; never used
    double c_888 = key::c_888.limits.def;
    double c_8888 = key::c_8888.limits.def;
    double c_88888 = key::c_88888.limits.def;
    double c_888888 = key::c_888888.limits.def;
    double comission = key::Comission.limits.def;
};
// 888 x c_888 + 8,888 x c_8888 + 88,888 x c_88888 + 888,888 x c_888888.
double eights_wallet(double c_888, double c_8888, double c_88888, double c_888888);
// Reads and writes in the order Tambel, c_888, c_8888, c_88888, c_888888, Comission.
EightsValues read_eights(const plat::IniFile& ini);
void write_eights(plat::IniFile& ini, const EightsValues& v);
bool save_eights(const EightsValues& v);

// What the start-up initialiser reads, in its order: Agreement, Number, Normal_Play, Tambel,
// c_888, c_8888, c_88888, c_888888, Comission, Sound.
struct StartupValues {
    double agreement = key::Agreement.limits.def;
    double viewernumber = key::Number.limits.def;
    double normal_play = key::Normal_Play.limits.def;  // read, then replaced by the eights wallet
    double balance_tambel = key::Tambel.limits.def;
    double c_888 = key::c_888.limits.def;
    double c_8888 = key::c_8888.limits.def;
    double c_88888 = key::c_88888.limits.def;
    double c_888888 = key::c_888888.limits.def;
    double house_comm = key::Comission.limits.def;
    double sound_activated = key::Sound.limits.def;
    // The wallet start-up leaves in `balance`: the value of the holdings, whatever Normal_Play holds.
    double balance() const { return eights_wallet(c_888, c_8888, c_88888, c_888888); }
};
StartupValues read_startup(const plat::IniFile& ini);
StartupValues load_startup();

// What entering the start menu reads, in its order: Cutcards, Shuffle, Restart, Restart_Simulator,
// Autostart, Stop, Speed, Restart_Tracker, Restart_Advisory, Restart_Normal, Restart_Junket,
// Restart_Tambel, Normal_Max, Balance_Won, Normal_Level.
struct StartMenuValues {
    double can_cutcards = key::Cutcards.limits.def;
    double can_shuffle = key::Shuffle.limits.def;
    double can_restart = key::Restart.limits.def;
    double can_restart_sim = key::Restart_Simulator.limits.def;
    double can_autostart_sim = key::Autostart.limits.def;
    double stop_simulator = key::Stop.limits.def;
    double speed_sim = key::Speed.limits.def;
    double can_restart_tracker = key::Restart_Tracker.limits.def;
    double can_restart_advisory = key::Restart_Advisory.limits.def;
    double can_restart_normal = key::Restart_Normal.limits.def;
    double can_restart_junket = key::Restart_Junket.limits.def;
    double can_restart_tambel = key::Restart_Tambel.limits.def;
    double balance_max = key::Normal_Max.limits.def;
    double balance_won = key::Balance_Won.limits.def;
    double normal_level = key::Normal_Level.limits.def;
};
StartMenuValues read_start_menu(const plat::IniFile& ini);
StartMenuValues load_start_menu();

// The group lists behind the functions above, in file order, for callers that need the key order.
template <class T>
struct Field {
    const SettingKey* key;
    double T::*member;
};
std::span<const Field<OptionValues>> option_fields();
std::span<const Field<EightsValues>> eights_fields();
std::span<const Field<StartupValues>> startup_fields();
std::span<const Field<StartMenuValues>> start_menu_fields();

}  // namespace shell
