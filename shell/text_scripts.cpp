/*
 * Wraps the pure text rules for callers that share globals, leaving the money and date results
 * there.
 */
#include "shell/text_scripts.h"

#include "platform/vars.h"
#include "shell/globals.h"
#include "shell/rules/texts.h"

namespace shell {

// A string added to TEXT_SCRIPT_STRINGS is both declared and registered, under its own spelling.
void register_text_script_globals() {
#define BACCARAT_REG(n) plat::vars().add(#n, &g::n);
    TEXT_SCRIPT_STRINGS(BACCARAT_REG)
#undef BACCARAT_REG
}

std::string script_currency_add_commas() {
    g::amount_str1 = currency_add_commas(g::amount_str);
    return g::amount_str1;
}

void script_convert_datetime_values(double value1) {
    DateTimeTexts t = convert_datetime_values(value1);
    g::date_str = std::move(t.date_str);
    g::datetime_str = std::move(t.datetime_str);
}

// Unlike the two above, this stores nothing in the text globals.
std::string script_convert_dates(double datetime) { return convert_dates(datetime); }

}  // namespace shell
