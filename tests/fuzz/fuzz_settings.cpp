// The settings key table on any Bug.ini: every key reads as a finite number inside its range (a
// whole number where the key holds one), whichever group reads it, and a value read and written back
// reads the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "shell/rules/settings.h"

namespace {

void check_value(const shell::Limits& lim, double v, const std::string& what) {
    fuzz::check(std::isfinite(v), what + " is not finite");
    fuzz::check(v >= lim.lo && v <= lim.hi, what + " = " + std::to_string(v) + " is outside its range");
    if (lim.whole) fuzz::check(v == std::round(v), what + " = " + std::to_string(v) + " is not whole");
}

template <class T>
void check_group(const T& values, std::span<const shell::Field<T>> fields, const char* group) {
    for (const auto& f : fields)
        check_value(f.key->limits, values.*(f.member), std::string(group) + " " + std::string(f.key->key));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::storage();
    fuzz::put_file(shell::kSettingsFile, std::string_view(reinterpret_cast<const char*>(data), size));

    check_group(shell::load_startup(), shell::startup_fields(), "start-up");
    check_group(shell::load_start_menu(), shell::start_menu_fields(), "start menu");
    {
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        check_group(shell::read_eights(ini), shell::eights_fields(), "eights");
        for (const shell::SettingKey* k : shell::all_setting_keys())
            check_value(k->limits, shell::read_setting(ini, *k), std::string(k->key));
        for (long run : {1L, 2L, 38L, 1000000L}) {
            check_value(shell::key::Cycles.limits, shell::read_run_setting(ini, shell::key::Cycles, run), "Cycles");
            check_value(shell::key::Date.limits, shell::read_run_setting(ini, shell::key::Date, run), "Date");
        }
    }
    // What is read is stored as it is read: a write of the value read reads back the same.
    for (const shell::SettingKey* k : shell::all_setting_keys()) {
        const double v = shell::load_setting(*k);
        fuzz::check(shell::save_setting(*k, v), "cannot save " + std::string(k->key));
        fuzz::check(shell::load_setting(*k) == v, std::string(k->key) + " changed on a write of its own value");
    }
    return 0;
}
