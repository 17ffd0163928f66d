// The comparison of two recordings: a table of recording pairs and the first difference each must
// report (frame, names, both values), the recorder's change-only points, and the stored text's round
// trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay_dump.h"

namespace {

using replay::DumpPoint;

// Turns stored text into points. A failed parse is recorded with EXPECT_ rather than ASSERT_,
// because gtest's fatal checks need a function returning void; the caller then goes on with
// whatever points were read.
std::vector<DumpPoint> parse(const std::string& text) {
    std::vector<DumpPoint> p;
    std::string err;
    EXPECT_TRUE(replay::parse_points(text, p, err)) << err << "\n" << text;
    return p;
}

// One row of the table: two recordings in their stored text form and the difference they must
// give. With frame -1 the names are not looked at.
struct PairCase {
    const char* what;
    const char* expected;
    const char* got;
    long long frame;  // -1: no difference
    // Every differing name as "name:expected:got" ("~" for absent), in name order.
    std::vector<std::string> names;
};

// Flattens a difference to one string so a whole list can be compared at once. "~" keeps an absent
// name apart from one with an empty value: "b:1:~" against "b:1:". Values appear unescaped, so the
// last row of the table expects real line breaks.
std::string show(const replay::NameDifference& n) {
    return n.name + ":" + (n.expected ? *n.expected : "~") + ":" + (n.got ? *n.got : "~");
}

// States are compared, not points. In "a change one frame late" the replay has no point at frame
// 30, yet its state there is still a=1 from frame 0 while the recording has a=2, hence frame 30
// and "a:2:1".
TEST(ReplayCompare, FindsTheFirstFrameAndEveryNameThatDiffersThere) {
    const std::vector<PairCase> cases = {
        {"the same recording", "@ 0 start\na=1\nb=x\n@ 5 tap\na=2\n@ 9 end\nsession:ended=1\n",
         "@ 0 start\na=1\nb=x\n@ 5 tap\na=2\n@ 9 end\nsession:ended=1\n", -1, {}},
        {"a value differs at the start", "@ 0 start\na=1\nb=2\n", "@ 0 start\na=1\nb=3\n", 0, {"b:2:3"}},
        {"a change one frame late", "@ 0\na=1\n@ 30\na=2\n@ 40\nz=1\n", "@ 0\na=1\n@ 31\na=2\n@ 40\nz=1\n", 30,
         {"a:2:1"}},
        {"a change one frame early", "@ 0\na=1\n@ 30\na=2\n", "@ 0\na=1\n@ 29\na=2\n@ 30\n", 29, {"a:1:2"}},
        {"the later point differs, the earlier agree", "@ 0\na=1\n@ 10\na=2\n@ 20\nb=1\nc=1\n",
         "@ 0\na=1\n@ 10\na=2\n@ 20\nb=2\nc=1\nd=4\n", 20, {"b:1:2", "d:~:4"}},
        {"a name missing on one side", "@ 0\na=1\nb=1\n", "@ 0\na=1\n", 0, {"b:1:~"}},
        {"a removal on both sides", "@ 0\na=1\nb=1\n@ 7 x\n-b\n", "@ 0\na=1\nb=1\n@ 7 y\n-b\n", -1, {}},
        {"a removal the replay lacks", "@ 0\na=1\nb=1\n@ 7\n-b\n", "@ 0\na=1\nb=1\n@ 8\nc=0\n", 7, {"b:~:1"}},
        {"several names in one frame, sorted", "@ 0\nz=1\nm=1\na=1\n", "@ 0\nz=2\nm=2\na=2\n", 0,
         {"a:1:2", "m:1:2", "z:1:2"}},
        {"a change and its undo in the same frames agree", "@ 0\na=1\n@ 3\na=2\n@ 4\na=1\n",
         "@ 0\na=1\n@ 3\na=2\n@ 4\na=1\n", -1, {}},
        {"a replay that ends early", "@ 0\na=1\n@ 100 end\nsession:ended=1\n", "@ 0\na=1\n@ 60 end\nsession:ended=1\n",
         60, {"session:ended:~:1"}},
        {"a replay that runs longer", "@ 0\na=1\n@ 60 end\nsession:ended=1\n",
         "@ 0\na=1\n@ 100 end\nsession:ended=1\n", 60, {"session:ended:1:~"}},
        {"labels alone never differ", "@ 0 start\na=1\n@ 5 tap 1 2\nb=1\n", "@ 0 begin\na=1\n@ 5 wait 9\nb=1\n", -1, {}},
        {"an escaped value", "@ 0\nv=two\\nlines\n", "@ 0\nv=two\\nlinez\n", 0, {"v:two\nlines:two\nlinez"}},
    };
    for (const PairCase& c : cases) {
        const auto d = replay::first_difference(parse(c.expected), parse(c.got));
        if (c.frame < 0) {
            EXPECT_FALSE(d) << c.what << ": " << (d ? replay::describe("t", *d) : "");
            continue;
        }
        // Fatal, since the lines below read through d; a row that wrongly finds no difference ends
        // the test, and later rows do not run.
        ASSERT_TRUE(d) << c.what;
        EXPECT_EQ(d->frame, c.frame) << c.what;
        std::vector<std::string> names;
        for (const auto& n : d->names) names.push_back(show(n));
        // Comparing the full vectors checks the order too, and that no extra name is reported.
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(ReplayCompare, TheReportNamesSessionFrameCommandAndBothValues) {
    const auto e = parse("@ 0 start\ncurr_card_num=4\n@ 212 tapon obj_deal_button\ncurr_card_num=10\n");
    auto g = parse("@ 0 start\ncurr_card_num=4\n@ 212 tapon obj_deal_button\ncurr_card_num=11\n");
    g[1].line = 17;
    const auto d = replay::first_difference(e, g);
    ASSERT_TRUE(d);
    EXPECT_EQ(replay::describe("casino", *d),
              "session casino: first difference at frame 212 (replay: line 17, tapon obj_deal_button), 1 name "
              "differs:\n  curr_card_num: expected \"10\", got \"11\"\n");
    // A long list is shown around its first differing item, on both sides.
    std::string shoe_e, shoe_g;
    // Sixty items running c0 to c9 over and over. Index 41 would be c1 and becomes "hk" on the got
    // side only; counted from one, it is item 42.
    for (int i = 0; i < 60; ++i) {
        const std::string c = "c" + std::to_string(i % 10);
        shoe_e += (i ? "," : "") + c;
        shoe_g += (i ? "," : "") + (i == 41 ? std::string("hk") : c);
    }
    const auto swapped = replay::first_difference(parse("@ 0\nlaced_shoe=" + shoe_e + "\n"),
                                                  parse("@ 0\nlaced_shoe=" + shoe_g + "\n"));
    ASSERT_TRUE(swapped);
    const std::string text = replay::describe("s", *swapped);
    // The leading "..." stands for the 41 equal items cut from the front, so both excerpts open at
    // the differing item.
    EXPECT_NE(text.find("laced_shoe: expected \"...c1,c2,c3,c4"), std::string::npos) << text;
    EXPECT_NE(text.find("got \"...hk,c2,c3,c4"), std::string::npos) << text;
    EXPECT_NE(text.find("(from item 42)"), std::string::npos) << text;
    // Past the limit the rest are counted.
    const auto many = replay::first_difference(parse("@ 0\na=1\nb=1\nc=1\n"), parse("@ 0\na=2\nb=2\nc=2\n"));
    ASSERT_TRUE(many);
    EXPECT_NE(replay::describe("s", *many, 2).find("  ... and 1 more\n"), std::string::npos);
}

// Frames 0, 2 and 3 give points and frame 1 gives none. The closing call on frame 3 must join the
// point already there, relabelling it "end" and keeping its "-b", because the parser refuses two
// heads with the same frame.
TEST(ReplayCompare, TheRecorderKeepsOnlyChangesOnePointAFrame) {
    replay::Recorder r;
    r.observe(0, "start", 0, {{"a", "1"}, {"b", "1"}});
    r.observe(1, "wait 3", 1, {{"a", "1"}, {"b", "1"}});  // nothing changed: no point
    r.observe(2, "wait 3", 1, {{"a", "2"}, {"b", "1"}});
    r.observe(3, "tap 1 1", 2, {{"a", "2"}});
    r.finish(3, 2, {{"a", "2"}});  // the same frame: folded into its point
    const auto& p = r.points();
    ASSERT_EQ(p.size(), 3u);
    // The order of the text is fixed here: comment, head, removals, then set lines.
    // session:ended=1 is not in the state passed in; finish adds it.
    EXPECT_EQ(replay::format_points(p, "note"),
              "# note\n@ 0 start\na=1\nb=1\n@ 2 wait 3\na=2\n@ 3 end\n-b\nsession:ended=1\n");
    // Read back, the stored text compares equal to the recording it came from.
    EXPECT_FALSE(replay::first_difference(parse(replay::format_points(p, "note")), p));
}

TEST(ReplayCompare, EscapedValuesAndNamesRoundTrip) {
    // The last value is a backslash followed by the letter n, which must come back as those two
    // characters and not as a line break, so the backslash itself has to be escaped.
    for (const std::string v : {"", "plain", "a\nb", "back\\slash", "cr\r\nlf", "x=y", "\\n literally"}) {
        EXPECT_EQ(replay::unescape(replay::escape(v)), v);
        // A raw line feed would split the value, and its second half would be parsed as a line of
        // its own.
        EXPECT_EQ(replay::escape(v).find('\n'), std::string::npos);
    }
    replay::Recorder r;
    // Goes through the whole text form: a name with a colon, a space and a dot, and a value that
    // holds a line break and ends in a backslash.
    r.observe(0, "start", 0, {{"file:a b.txt", "3 bytes"}, {"v", "line1\nline2\\"}});
    const auto p = parse(replay::format_points(r.points()));
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].set.size(), 2u);
    // Index 1 is "v", as the set is sorted by name and "file:a b.txt" comes first.
    EXPECT_EQ(p[0].set[1].second, "line1\nline2\\");
}

// Refused in turn: a value before any head, a repeated frame, a line that is neither a value nor a
// removal, and a frame that is not a number.
TEST(ReplayCompare, BadStoredTextIsRefusedWithItsLine) {
    std::vector<DumpPoint> p;
    std::string err;
    EXPECT_FALSE(replay::parse_points("a=1\n", p, err));
    // rfind with position 0 matches only at the start, so this is a prefix test; the wording after
    // the line number is left open.
    EXPECT_EQ(err.rfind("line 1:", 0), 0u) << err;
    EXPECT_FALSE(replay::parse_points("@ 0\na=1\n@ 0\nb=1\n", p, err));
    EXPECT_EQ(err.rfind("line 3:", 0), 0u) << err;
    EXPECT_FALSE(replay::parse_points("@ 0\nnoequals\n", p, err));
    EXPECT_FALSE(replay::parse_points("@ x\n", p, err));
}

}  // namespace
