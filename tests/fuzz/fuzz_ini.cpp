// The ini store on any file: opening never crashes, and damage spoils only its own line. Every key
// that a clean reading of the file gives beyond doubt (a plain "key = value" line under a plain
// "[section]" line, with no damaged line between them that could be a section header, and spelled
// nowhere else in the file) reads back with its value, and still does after another key is written
// and the file is saved and opened again.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_common.h"
#include "platform/ini.h"

namespace {

bool clean_byte(unsigned char c) { return c == '\t' || (c >= 0x20 && c < 0x7F); }
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
bool blank_at_ends(std::string_view s) { return !s.empty() && trim(s).size() != s.size(); }

struct Expected {
    std::string section, key, value;
    size_t line = 0;
};

// The keys a clean reading gives beyond doubt.
std::vector<Expected> expected_keys(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark at the start
    for (size_t at = 0; at <= text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view l = text.substr(at, nl - at);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        at = nl + 1;
    }
    std::vector<Expected> cand;
    bool known = false;  // the section of the lines below is beyond doubt
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view l = lines[i];
        bool clean = true;
        for (unsigned char c : l) clean = clean && clean_byte(c);
        const std::string_view t = trim(l);
        if (!clean) {
            // A damaged line could be taken as a header only if it holds a '[' (or a stray carriage
            // return that another reader may take as a line break).
            if (l.find('[') != std::string_view::npos || l.find('\r') != std::string_view::npos) known = false;
            continue;
        }
        if (t.empty() || t.front() == ';' || t.front() == '#') continue;
        if (t.front() == '[') {
            const std::string_view name = l.size() >= 2 && l.front() == '[' && l.back() == ']'
                                              ? l.substr(1, l.size() - 2)
                                              : std::string_view{};
            if (!name.empty() && !blank_at_ends(name) && name.find_first_of("[]\"") == std::string_view::npos) {
                known = true;
                section = std::string(name);
            } else {
                known = false;
            }
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view k = trim(t.substr(0, eq)), v = trim(t.substr(eq + 1));
        if (!known || k.empty() || k.find_first_of("\"[];#") != std::string_view::npos ||
            v.find_first_of("\"\\;#<") != std::string_view::npos)
            continue;
        cand.push_back({section, std::string(k), std::string(v), i});
    }
    // A key spelled on any other line (damaged or not, in any case) is left out: which line wins is
    // not for this test to say.
    auto lower = [](std::string_view s) {
        std::string o(s);
        for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return o;
    };
    std::vector<std::string> lowered;
    for (std::string_view l : lines) lowered.push_back(lower(l));
    std::vector<Expected> out;
    for (const Expected& e : cand) {
        bool alone = lower(e.section) != "fuzzprobe";
        const std::string k = lower(e.key);
        for (size_t i = 0; i < lines.size() && alone; ++i)
            if (i != e.line && lowered[i].find(k) != std::string::npos) alone = false;
        if (alone) out.push_back(e);
    }
    return out;
}

void check_keys(const plat::IniFile& ini, const std::vector<Expected>& keys, const char* when) {
    for (const Expected& e : keys) {
        const std::string got = ini.read_string(e.section, e.key, "\x01missing");
        fuzz::check(got == e.value, std::string(when) + ": [" + e.section + "] " + e.key + " (line " +
                                        std::to_string(e.line + 1) + ") reads \"" + got + "\", not \"" + e.value + "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::storage();
    fuzz::put_file("Bug.ini", text);
    const std::vector<Expected> keys = expected_keys(text);
    {
        plat::IniFile ini;
        fuzz::check(ini.open("Bug.ini"), "open refused");
        check_keys(ini, keys, "after open");
        // Reads of whatever is there never fail.
        double r = ini.read_real("Balance", "Normal_Play", 7);
        (void)r;
        fuzz::check(ini.write_string("FuzzProbe", "Probe", "1"), "write refused");
        fuzz::check(ini.close(), "save failed");
    }
    // Later writes keep the keys, and the file does not grow beyond the keys written (a damaged
    // header once made every save write the file twice over).
    for (int round = 1; round <= 3; ++round) {
        plat::IniFile again;
        fuzz::check(again.open("Bug.ini"), "reopen refused");
        check_keys(again, keys, "after a write");
        fuzz::check(again.read_string("FuzzProbe", "Probe", "") == std::to_string(round), "the written key is lost");
        fuzz::check(again.write_string("FuzzProbe", "Probe", std::to_string(round + 1)), "write refused");
        fuzz::check(again.close(), "save failed");
        const auto now = plat::file_read("Bug.ini");
        fuzz::check(now && now->size() <= 2 * size + 256,
                    "Bug.ini grew from " + std::to_string(size) + " to " + std::to_string(now ? now->size() : 0) +
                        " bytes in " + std::to_string(round + 1) + " writes");
    }
    return 0;
}
