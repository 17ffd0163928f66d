// The registry of named globals. Game globals are plain C++ variables; each is registered here once
// under its name so scripts and tests can read them all (`dump`) and set them by name.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat {

// Shortest decimal text that reads back to exactly the same double ("1e+12" style avoided: "1000000000000").
std::string format_number(double v);
// Parses a whole string as a finite number; false on anything else (empty, trailing text, nan, inf).
bool parse_number(const std::string& s, double& out);

class VarRegistry {
public:
    void add(const std::string& name, double* v);
    void add(const std::string& name, int* v);
    void add(const std::string& name, std::string* v);
    // A value shown through a function (arrays, lists): text only, not settable.
    void add_view(const std::string& name, std::function<std::string()> text);

    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    // The value as text: numbers through format_number, strings as they are.
    std::string text(const std::string& name) const;
    double number(const std::string& name) const;  // 0 for a string or unknown name
    bool set(const std::string& name, const std::string& value);  // numbers parsed; false if unknown
    // Every global, one `name=value` a line, sorted by name.
    std::string dump() const;
    std::vector<std::string> names() const;

    // For a global read every frame: its entry, found by name once and then held (entries are
    // never removed, and registering a name again keeps its entry); null for an unknown name.
    struct Entry;
    const Entry* find(const std::string& name) const;
    static double number(const Entry& e);  // as number(name)

    struct Entry {
        double* d = nullptr;
        int* i = nullptr;
        std::string* s = nullptr;
        std::function<std::string()> view;
    };

private:
    std::map<std::string, Entry> entries_;
};

VarRegistry& vars();

}  // namespace plat
