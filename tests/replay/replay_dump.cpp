/*
 * Keeps a session as a list of points, each holding only the names set or removed since the point
 * before, so a full state comes from applying the points in order. Recording compares a new state
 * with the last one kept and adds a point when something changed. The list goes out as text and
 * comes back through the parser, with names and values escaped so that each setting stays on one
 * line. Comparing two lists rebuilds both states side by side and stops at the first frame that
 * leaves them different. It counts on frames rising from point to point, which the parser
 * enforces.
 */
#include "replay_dump.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace replay {

namespace {

// What changed from one state to the next, as a point's lines.
void changes(const State& from, const State& to, DumpPoint& p) {
    // The point may be one already recorded that is being worked out again, so its old lines must
    // go first.
    p.set.clear();
    p.removed.clear();
    // Both maps are sorted: one merge pass finds what changed.
    auto a = from.begin();
    auto b = to.begin();
    while (a != from.end() || b != to.end()) {
        // From {a=1, b=2} to {b=3, c=4}: a is behind b and so removed, b is on both sides with a
        // new value and so set, and c is left over and so set.
        if (b == to.end() || (a != from.end() && a->first < b->first)) {
            p.removed.push_back(a->first);
            ++a;
        } else if (a == from.end() || b->first < a->first) {
            p.set.emplace_back(b->first, b->second);
            ++b;
        } else {
            if (a->second != b->second) p.set.emplace_back(b->first, b->second);
            ++a;
            ++b;
        }
    }
}

}  // namespace

// Points are differences against last_, the state at the newest point; before_last_ is the state
// one point earlier, kept so that the newest point can be worked out again. With `always` a point
// is written even when nothing changed, and its label and line replace those already on the frame.
void Recorder::add(long long frame, const std::string& label, int line, const State& now, bool always) {
    // One point per frame: a second look at the same frame rewrites that frame's point.
    if (!points_.empty() && points_.back().frame == frame) {
        DumpPoint& q = points_.back();
        // Measured from before_last_, not last_: with x=1 before the frame, x=2 at the first look
        // and x=3 at the second, the point ends as x=3. Had x gone back to 1, the point would
        // stay, but empty.
        changes(before_last_, now, q);
        if (always) {
            q.label = label;
            q.line = line;
        }
        last_ = now;
        return;
    }
    DumpPoint p;
    p.frame = frame;
    p.label = label;
    p.line = line;
    changes(last_, now, p);
    // Nothing changed, so last_ already equals now. before_last_ must not move either, or it would
    // no longer be the state before the newest point.
    if (!always && p.set.empty() && p.removed.empty()) return;
    before_last_ = last_;
    last_ = now;
    points_.push_back(std::move(p));
}

// The first look makes a point even if the state is empty; later ones need a change.
void Recorder::observe(long long frame, const std::string& label, int line, const State& now) {
    add(frame, label, line, now, points_.empty());
}

// The extra name puts the end into the state itself, so a list that stops early differs from a
// finished one in first_difference, which does not compare labels.
void Recorder::finish(long long frame, int line, const State& now) {
    State s = now;
    s["session:ended"] = "1";
    add(frame, "end", line, s, true);
}

std::string escape(const std::string& v) {
    std::string out;
    out.reserve(v.size());
    for (char c : v) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// A backslash takes the next character with it, so an escaped backslash followed by n gives a
// backslash and an n, not a line break. A lone backslash at the end is kept.
std::string unescape(const std::string& v) {
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char n = v[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::string format_points(const std::vector<DumpPoint>& points, const std::string& comment) {
    std::ostringstream out;
    if (!comment.empty()) {
        std::istringstream in(comment);
        for (std::string l; std::getline(in, l);) out << "# " << l << '\n';
    }
    for (const DumpPoint& p : points) {
        out << "@ " << p.frame;
        if (!p.label.empty()) out << ' ' << p.label;
        out << '\n';
        // Removals and settings in one name order, so a reader scans a point alphabetically.
        size_t r = 0;
        for (const auto& kv : p.set) {
            while (r < p.removed.size() && p.removed[r] < kv.first) out << '-' << escape(p.removed[r++]) << '\n';
            out << escape(kv.first) << '=' << escape(kv.second) << '\n';
        }
        while (r < p.removed.size()) out << '-' << escape(p.removed[r++]) << '\n';
    }
    return out.str();
}

// On false, err names the line, counted from 1, and out still holds the points read before the
// fault, unsorted.
bool parse_points(const std::string& text, std::vector<DumpPoint>& out, std::string& err) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    auto bad = [&](const std::string& why) {
        err = "line " + std::to_string(n) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Comments are known only ahead of the first point; after it, a line starting with # is
        // read as a name and value.
        if (line[0] == '#' && out.empty()) continue;
        if (line[0] == '@') {
            std::istringstream head(line.substr(1));
            DumpPoint p;
            if (!(head >> p.frame)) return bad("a point head needs a frame: " + line);
            std::getline(head >> std::ws, p.label);
            if (!out.empty() && p.frame <= out.back().frame) return bad("frames must increase: " + line);
            out.push_back(std::move(p));
            continue;
        }
        if (out.empty()) return bad("a value before the first point head: " + line);
        DumpPoint& p = out.back();
        if (line[0] == '-') {
            p.removed.push_back(unescape(line.substr(1)));
            continue;
        }
        // Names are escaped too but never hold '=', so the first '=' ends the name.
        const auto eq = line.find('=');
        if (eq == std::string::npos) return bad("expected name=value: " + line);
        p.set.emplace_back(unescape(line.substr(0, eq)), unescape(line.substr(eq + 1)));
    }
    for (DumpPoint& p : out) {
        // The text may give names in any order, but format_points merges the two lists by name and
        // needs both sorted.
        std::sort(p.set.begin(), p.set.end());
        std::sort(p.removed.begin(), p.removed.end());
    }
    return true;
}

namespace {

void apply(State& s, const DumpPoint& p, std::set<std::string>& touched) {
    for (const auto& n : p.removed) {
        s.erase(n);
        touched.insert(n);
    }
    for (const auto& kv : p.set) {
        s[kv.first] = kv.second;
        touched.insert(kv.first);
    }
}

// Absent is kept apart from empty, so a removed name does not match one set to an empty value.
std::optional<std::string> lookup(const State& s, const std::string& n) {
    auto it = s.find(n);
    if (it == s.end()) return std::nullopt;
    return it->second;
}

}  // namespace

// Each turn takes the lowest frame still waiting: points at 3 and 7 against 3 and 5 give turns 3,
// 5 and 7. A frame found in one list only is compared with the other side's state as it stands, so
// setting a value it already had is no difference.
std::optional<Difference> first_difference(const std::vector<DumpPoint>& expected,
                                           const std::vector<DumpPoint>& got) {
    State e, g;
    size_t i = 0, j = 0;
    while (i < expected.size() || j < got.size()) {
        long long f = 0;
        if (i < expected.size() && j < got.size()) f = std::min(expected[i].frame, got[j].frame);
        else f = i < expected.size() ? expected[i].frame : got[j].frame;
        // The states agreed before this frame, so only names touched in it can differ now.
        std::set<std::string> touched;
        Difference d;
        d.frame = f;
        while (i < expected.size() && expected[i].frame == f) {
            d.expected_label = expected[i].label;
            apply(e, expected[i++], touched);
        }
        while (j < got.size() && got[j].frame == f) {
            d.got_label = got[j].label;
            d.got_line = got[j].line;
            apply(g, got[j++], touched);
        }
        for (const std::string& n : touched) {
            auto a = lookup(e, n);
            auto b = lookup(g, n);
            if (a != b) d.names.push_back({n, a, b});
        }
        if (!d.names.empty()) return d;
    }
    return std::nullopt;
}

namespace {

constexpr size_t kShownMax = 120;

std::string shown(const std::optional<std::string>& v) {
    if (!v) return "(absent)";
    const std::string e = escape(*v);
    return "\"" + (e.size() > kShownMax ? e.substr(0, kShownMax) + "..." : e) + "\"";
}

// Both values around the first place where they part, for values too long to show whole.
std::string shown_apart(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // Start the window at the item (comma-separated lists) or a little before the first change.
    size_t from = i > 40 ? i - 40 : 0;
    // For "10,20,30" against "10,20,31" the values part at index 7; the comma at 5 is near enough,
    // so the window starts at 6 and shows the whole item.
    const size_t comma = a.rfind(',', i == 0 ? 0 : i - 1);
    if (comma != std::string::npos && i - comma <= 40) from = comma + 1;
    auto window = [&](const std::string& v) {
        // substr throws when its start lies beyond the end, hence the min. Escaping comes after
        // the cut, so no escape pair is split.
        const std::string w = escape(v.substr(std::min(from, v.size()), 80));
        return std::string(from > 0 ? "\"..." : "\"") + w + (from + 80 < v.size() ? "...\"" : "\"");
    };
    std::string where = "from character " + std::to_string(i + 1);
    if (a.find(',') != std::string::npos) {
        // Commas before the parting point are the same in both values, so counting them in one is
        // enough: two commas before it mean item 3.
        const size_t item = static_cast<size_t>(std::count(a.begin(), a.begin() + static_cast<long>(std::min(i, a.size())), ',')) + 1;
        where = "from item " + std::to_string(item);
    }
    return "expected " + window(a) + ", got " + window(b) + " (" + where + ")";
}

}  // namespace

std::string describe(const std::string& session, const Difference& d, size_t max_names) {
    std::ostringstream out;
    out << "session " << session << ": first difference at frame " << d.frame;
    if (!d.got_label.empty()) {
        out << " (replay: ";
        if (d.got_line > 0) out << "line " << d.got_line << ", ";
        out << d.got_label << ")";
    }
    if (!d.expected_label.empty() && d.expected_label != d.got_label) out << " (recorded: " << d.expected_label << ")";
    out << ", " << d.names.size() << (d.names.size() == 1 ? " name differs" : " names differ") << ":\n";
    for (size_t k = 0; k < d.names.size() && k < max_names; ++k) {
        const NameDifference& n = d.names[k];
        out << "  " << n.name << ": ";
        if (n.expected && n.got && (n.expected->size() > kShownMax || n.got->size() > kShownMax))
            out << shown_apart(*n.expected, *n.got) << '\n';
        else
            out << "expected " << shown(n.expected) << ", got " << shown(n.got) << '\n';
    }
    // The heading gives the full count even when max_names cuts the list.
    if (d.names.size() > max_names) out << "  ... and " << d.names.size() - max_names << " more\n";
    return out.str();
}

}  // namespace replay
