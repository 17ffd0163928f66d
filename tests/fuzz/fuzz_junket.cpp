// The junket balance files on any text: the amount read is a finite number from 0 to the largest a
// balance file holds, and a written amount reads back as the written text says (a save, a read and
// a second save give the same text).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/rules/junket_rules.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double v = core::parse_balance_text(text);
    fuzz::check(std::isfinite(v), "a balance that is not finite");
    fuzz::check(v >= 0 && v <= core::kJunketMaxAmount, "a balance out of range: " + std::to_string(v));
    const std::string once = core::balance_file_text(v);
    const std::string twice = core::balance_file_text(core::parse_balance_text(once));
    fuzz::check(once == twice, "\"" + once + "\" reads back as \"" + twice + "\"");
    return 0;
}
