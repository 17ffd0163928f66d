// The stored form of a recorded session's globals and its comparison with a replay.
//
// A recording is a list of dump points, one per frame in which anything observed changed (and one
// for the start and one for the end). Each point holds only what changed since the point before:
// `name=value` lines (values escaped so that each stays on one line) and `-name` for a name that
// went away. The full state at any frame is the sum of the points up to it, so comparing two
// recordings point by point finds the first frame at which any name differs, exactly.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace replay {

using State = std::map<std::string, std::string>;

struct DumpPoint {
    long long frame = 0;
    std::string label;  // what the script was doing in that frame ("tap 40 315", "wait 300", "start")
    int line = 0;       // script line of the label; kept in memory only, not stored
    std::vector<std::pair<std::string, std::string>> set;  // sorted by name
    std::vector<std::string> removed;                       // sorted
};

// Builds a recording frame by frame: `observe` after each frame, with the full state then.
class Recorder {
public:
    // Adds a point when the state differs from the last one observed (always for the first call).
    void observe(long long frame, const std::string& label, int line, const State& now);
    // Adds the closing point (its frame tells where the session ended), even with nothing changed.
    void finish(long long frame, int line, const State& now);
    const std::vector<DumpPoint>& points() const { return points_; }

private:
    void add(long long frame, const std::string& label, int line, const State& now, bool always);
    State last_, before_last_;
    std::vector<DumpPoint> points_;
};

// "\\" and line breaks escaped, so a value is one line; unescape reverses it.
std::string escape(const std::string& v);
std::string unescape(const std::string& v);

// Text form: a "@ FRAME LABEL" head per point, then its lines. Lines starting with '#' before the
// first head are comments.
std::string format_points(const std::vector<DumpPoint>& points, const std::string& comment = "");
bool parse_points(const std::string& text, std::vector<DumpPoint>& out, std::string& err);

struct NameDifference {
    std::string name;
    std::optional<std::string> expected, got;  // nullopt: the name is absent on that side
};

struct Difference {
    long long frame = 0;
    std::string expected_label, got_label;  // the labels of the points at that frame ("" when none)
    int got_line = 0;
    std::vector<NameDifference> names;      // every name that differs at that frame, sorted
};

// The first frame at which the states of two recordings differ, with every differing name; nullopt
// when they agree at every frame. A recording that ends earlier differs at its end point (its
// "end" label and the other's state differ only there if nothing else did).
std::optional<Difference> first_difference(const std::vector<DumpPoint>& expected,
                                           const std::vector<DumpPoint>& got);

// A readable report: session, frame, what the script was doing, then up to `max_names` lines of
// "name: expected X, got Y".
std::string describe(const std::string& session, const Difference& d, size_t max_names = 12);

}  // namespace replay
