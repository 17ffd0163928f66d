/*
 * Keeps a map from names to pointers at live variables, or to functions that produce text, and
 * converts between those values and text. Reads go through the pointer at the moment of the call,
 * so nothing is cached here. Writes by name are parsed and range-checked before the variable is
 * touched. The two number helpers are the text format that reading and setting share.
 */
#include "platform/vars.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace plat {

std::string format_number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (v == 0) return "0";
    // Whole numbers up to 2^53 print as plain digits; anything else as the shortest round trip.
    if (std::fabs(v) < 9007199254740992.0 && v == std::floor(v)) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool parse_number(const std::string& s, double& out) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    if (b == e) return false;
    const char* first = s.data() + b;
    // from_chars accepts a leading minus but not a plus, so "+5" has its sign skipped here.
    if (*first == '+') ++first;
    double v = 0;
    auto r = std::from_chars(first, s.data() + e, v);
    // The end pointer check rejects trailing text such as "12abc"; from_chars itself reads "inf"
    // and "nan", hence the finite test. On failure out keeps its old value.
    if (r.ec != std::errc() || r.ptr != s.data() + e || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Only the address is stored, so the variable must outlive its use through the registry. Adding a
// name again overwrites the entry in place, and pointers handed out by find then see the new
// target.
void VarRegistry::add(const std::string& name, double* v) { entries_[name] = Entry{v, nullptr, nullptr, {}}; }
void VarRegistry::add(const std::string& name, int* v) { entries_[name] = Entry{nullptr, v, nullptr, {}}; }
void VarRegistry::add(const std::string& name, std::string* v) { entries_[name] = Entry{nullptr, nullptr, v, {}}; }
void VarRegistry::add_view(const std::string& name, std::function<std::string()> text) {
    entries_[name] = Entry{nullptr, nullptr, nullptr, std::move(text)};
}

std::string VarRegistry::text(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return "";
    const Entry& e = it->second;
    if (e.d) return format_number(*e.d);
    if (e.i) return std::to_string(*e.i);
    if (e.s) return *e.s;
    return e.view ? e.view() : "";
}

double VarRegistry::number(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : number(it->second);
}

const VarRegistry::Entry* VarRegistry::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

double VarRegistry::number(const Entry& e) {
    if (e.d) return *e.d;
    if (e.i) return *e.i;
    return 0;
}

// A string takes the text untrimmed, even when empty. A refused value leaves the variable
// unchanged, and a view is always refused.
bool VarRegistry::set(const std::string& name, const std::string& value) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    Entry& e = it->second;
    double v = 0;
    if (e.s) {
        *e.s = value;
        return true;
    }
    if (!parse_number(value, v)) return false;
    if (e.d) *e.d = v;
    else if (e.i) {
        // Only whole numbers an int holds; anything else would not survive the cast.
        if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        *e.i = static_cast<int>(v);
    }
    else return false;
    return true;
}

std::string VarRegistry::dump() const {
    std::ostringstream out;
    for (const auto& [name, e] : entries_) out << name << '=' << text(name) << '\n';
    return out.str();
}

std::vector<std::string> VarRegistry::names() const {
    std::vector<std::string> n;
    for (const auto& kv : entries_) n.push_back(kv.first);
    return n;
}

VarRegistry& vars() {
    // Built on the first call, so code running during static initialization can already register.
    static VarRegistry r;
    return r;
}

}  // namespace plat
