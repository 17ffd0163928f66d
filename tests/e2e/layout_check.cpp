#include "layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace layout {
namespace {

struct Box {
    double x1, y1, x2, y2;
    double area() const { return std::max(0.0, x2 - x1) * std::max(0.0, y2 - y1); }
};

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Where a text line's letters are: the line box holds the font's ascent and descent; capitals and
// small letters lie from a fifth of the size below its top down to the baseline.
Box letters(const plat::DrawRecord& r) {
    const double top = r.y1 + 0.2 * r.text_px, bottom = std::min(r.y2, r.y1 + 1.0 * r.text_px);
    return {r.x1, top, r.x2, std::max(top + 1, bottom)};
}

Box picture(const plat::DrawRecord& r) {
    return intersect({r.x1, r.y1, r.x2, r.y2}, {r.clip_x1, r.clip_y1, r.clip_x2, r.clip_y2});
}

// Where a picture is opaque: a picture painted in code only where its opaque faces are (a shoe's
// front is a small plate in the corner of a large clear picture), any other its whole box.
Box solid(const plat::DrawRecord& r, const std::vector<plat::DrawRecord>& painted) {
    Box in{1e18, 1e18, -1e18, -1e18};
    for (const plat::DrawRecord& f : painted) {
        if (f.kind != plat::DrawRecord::Picture || f.by != r.what || f.frame != r.frame || f.alpha < 0.9) continue;
        in = {std::min(in.x1, f.x1), std::min(in.y1, f.y1), std::max(in.x2, f.x2), std::max(in.y2, f.y2)};
    }
    if (in.x2 < in.x1) return picture(r);
    // The faces are in the picture's pixels: the picture's size is the clip of its painted records.
    double pw = 0, ph = 0;
    for (const plat::DrawRecord& f : painted)
        if (f.by == r.what) pw = std::max(pw, f.clip_x2), ph = std::max(ph, f.clip_y2);
    if (pw <= 0 || ph <= 0) return picture(r);
    const double kx = (r.x2 - r.x1) / pw, ky = (r.y2 - r.y1) / ph;
    return intersect({r.x1 + in.x1 * kx, r.y1 + in.y1 * ky, r.x1 + in.x2 * kx, r.y1 + in.y2 * ky}, picture(r));
}

std::string px(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string named(const plat::DrawRecord& r) { return r.what + (r.by.empty() ? "" : " of " + r.by); }

bool overlaps(const Box& a, const Box& b, double t) {
    const Box i = intersect(a, b);
    return i.x2 - i.x1 > t && i.y2 - i.y1 > t;
}

bool inside(const Box& in, const Box& b, double t) {
    return in.x1 >= b.x1 - t && in.x2 <= b.x2 + t && in.y1 >= b.y1 - t && in.y2 <= b.y2 + t;
}

// Letters on a plate: within its box, and on a disc within its width at the letters' top and bottom.
bool fits(const Box& ink, const Box& plate, bool round, double t) {
    if (!inside(ink, plate, t)) return false;
    if (!round) return true;
    const double cx = (plate.x1 + plate.x2) / 2, cy = (plate.y1 + plate.y2) / 2, r = (plate.x2 - plate.x1) / 2;
    for (double y : {ink.y1, ink.y2}) {
        const double dy = std::min(std::fabs(y - cy), r);
        const double half = std::sqrt(r * r - dy * dy);
        if (ink.x1 < cx - half - t || ink.x2 > cx + half + t) return false;
    }
    return true;
}

// The inside of the innermost frame (a rounded outline) drawn before record `n` around the middle
// of the letters `ink`, among the records `mine` accepts: the outline's box less its line.
template <class Mine>
Box inner_frame(const std::vector<plat::DrawRecord>& recs, size_t n, const Box& ink, Mine mine) {
    const double mx = (ink.x1 + ink.x2) / 2, my = (ink.y1 + ink.y2) / 2;
    Box best{0, 0, -1, -1};
    for (size_t m = 0; m < n; ++m) {
        const plat::DrawRecord& f = recs[m];
        if (f.kind != plat::DrawRecord::Frame || f.alpha < 0.5 || !mine(f)) continue;
        const Box in{f.x1 + f.line, f.y1 + f.line, f.x2 - f.line, f.y2 - f.line};
        if (mx < in.x1 || mx > in.x2 || my < in.y1 || my > in.y2) continue;
        if (best.x2 < best.x1 || in.area() < best.area()) best = in;
    }
    return best;
}

// How far letters keep inside their plate: the widest margin with which they still fit (0 when
// they touch its edge, negative past it).
double clearance(const Box& ink, const Box& plate, bool round) {
    double lo = -4096, hi = 4096;
    if (fits(ink, plate, round, lo)) return lo;
    for (int n = 0; n < 40; ++n) {
        const double m = (lo + hi) / 2;
        (fits(ink, plate, round, -m) ? lo : hi) = m;
    }
    return lo;
}

double luminance(uint32_t c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = lin(((c >> 16) & 0xFF) / 255.0), g = lin(((c >> 8) & 0xFF) / 255.0), b = lin((c & 0xFF) / 255.0);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

int channel_gap(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
    return d;
}

uint32_t mix(uint32_t a, uint32_t b, double k) {  // k of a, the rest of b
    uint32_t out = 0;
    for (int s : {0, 8, 16}) {
        const double v = k * ((a >> s) & 0xFF) + (1 - k) * ((b >> s) & 0xFF);
        out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << s;
    }
    return out;
}

// What lies behind a text's letters: the commonest colour of the pixels in their box that are not
// the text's own. When nearly every pixel there is the text's colour, the text is that colour on
// itself.
uint32_t behind(const Box& ink, uint32_t colour, const Pixels& px) {
    std::map<uint32_t, std::pair<int, uint32_t>> buckets;  // a colour rounded to 16 levels: its count, a sample
    int all = 0, other = 0;
    const int x1 = std::max(0, static_cast<int>(ink.x1)), x2 = std::min(px.w, static_cast<int>(std::ceil(ink.x2)));
    const int y1 = std::max(0, static_cast<int>(ink.y1)), y2 = std::min(px.h, static_cast<int>(std::ceil(ink.y2)));
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const uint32_t c = px.rgb[static_cast<size_t>(y) * px.w + x];
            ++all;
            if (channel_gap(c, colour) <= 40) continue;
            ++other;
            auto& b = buckets[c & 0xF0F0F0];
            if (b.first++ == 0) b.second = c;
        }
    if (all == 0 || other < 0.15 * all) return colour;
    const auto best = std::max_element(buckets.begin(), buckets.end(),
                                       [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    return best->second.second;
}

}  // namespace

std::string Finding::describe() const {
    return rule + ": \"" + text + "\" (" + (by.empty() ? "no instance" : by) + ")" + (other.empty() ? "" : ", " + other);
}

Limits limits_for(double raster_scale) {
    Limits l;
    // 720 units of the room span kRoomWidthMm: 8.25 pixels on the 480-pixel-wide window, 18.6 on a
    // 1080-pixel-wide phone.
    l.min_text_px = kMinTextMm * 720.0 / kRoomWidthMm * raster_scale;
    l.plate_margin = kPlateMarginMm * 720.0 / kRoomWidthMm * raster_scale;
    return l;
}

double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Finding> check(const std::vector<plat::DrawRecord>& drawn, const std::vector<plat::DrawRecord>& painted,
                           int screen_w, int screen_h, const Limits& lim, const Pixels& pixels) {
    // The painted texts laid where their pictures are drawn, right after each picture.
    std::vector<plat::DrawRecord> recs;
    std::vector<bool> is_painted;
    std::vector<Box> faces;  // a painted text's plate face on the screen (empty box: none)
    std::vector<bool> round_face;
    for (const plat::DrawRecord& p : drawn) {
        // The frozen screen a dialog redraws under itself stands for the screen copy: its texts were
        // judged on the screen it copies, and what it lies on, it shows.
        if (p.backdrop) continue;
        recs.push_back(p);
        is_painted.push_back(false);
        faces.push_back({0, 0, -1, -1});
        round_face.push_back(false);
        if (p.kind != plat::DrawRecord::Picture || p.alpha < 0.2) continue;
        // The frames painted into the picture, where it is drawn: the texts its instance draws on
        // it (painted in or drawn over it) keep off their lines.
        for (const plat::DrawRecord& f : painted) {
            if (f.kind != plat::DrawRecord::Frame || f.by != p.what || f.frame != p.frame || f.clip_x2 <= 0 ||
                f.clip_y2 <= 0)
                continue;
            const double kx = (p.x2 - p.x1) / f.clip_x2, ky = (p.y2 - p.y1) / f.clip_y2;
            plat::DrawRecord r = f;
            r.x1 = p.x1 + f.x1 * kx, r.x2 = p.x1 + f.x2 * kx;
            r.y1 = p.y1 + f.y1 * ky, r.y2 = p.y1 + f.y2 * ky;
            r.line = f.line * kx;
            r.alpha = f.alpha * p.alpha;
            r.by = p.by;
            r.instance = p.instance;
            r.gui = p.gui;
            r.clip_x1 = p.clip_x1, r.clip_y1 = p.clip_y1, r.clip_x2 = p.clip_x2, r.clip_y2 = p.clip_y2;
            recs.push_back(r);
            is_painted.push_back(false);
            faces.push_back({0, 0, -1, -1});
            round_face.push_back(false);
        }
        for (size_t n = 0; n < painted.size(); ++n) {
            const plat::DrawRecord& t = painted[n];
            if (t.kind != plat::DrawRecord::Text) continue;
            if (t.by != p.what || t.frame != p.frame || t.clip_x2 <= 0 || t.clip_y2 <= 0) continue;
            const double kx = (p.x2 - p.x1) / t.clip_x2, ky = (p.y2 - p.y1) / t.clip_y2;
            // Its plate within the picture: the smallest opaque face painted before it under its middle.
            const Box tl = letters(t);
            const double mx = (tl.x1 + tl.x2) / 2, my = (tl.y1 + tl.y2) / 2;
            const plat::DrawRecord* face = nullptr;
            for (size_t m = 0; m < n; ++m) {
                const plat::DrawRecord& f = painted[m];
                // Translucent shapes are gloss and shadow, not the face.
                if (f.kind != plat::DrawRecord::Picture || f.by != t.by || f.frame != t.frame || f.alpha < 0.9)
                    continue;
                const Box b{f.x1, f.y1, f.x2, f.y2};
                if (mx < b.x1 || mx > b.x2 || my < b.y1 || my > b.y2 || b.area() < 0.8 * tl.area()) continue;
                if (!face || b.area() < Box{face->x1, face->y1, face->x2, face->y2}.area()) face = &f;
            }
            plat::DrawRecord r = t;
            r.x1 = p.x1 + t.x1 * kx;
            r.x2 = p.x1 + t.x2 * kx;
            r.y1 = p.y1 + t.y1 * ky;
            r.y2 = p.y1 + t.y2 * ky;
            r.text_px = t.text_px * ky;
            r.alpha = t.alpha * p.alpha;
            r.by = (p.by.empty() ? "" : p.by + ", ") + "picture " + p.what;
            r.instance = p.instance;
            r.gui = p.gui;
            r.clip_x1 = p.clip_x1, r.clip_y1 = p.clip_y1, r.clip_x2 = p.clip_x2, r.clip_y2 = p.clip_y2;
            recs.push_back(r);
            is_painted.push_back(true);
            faces.push_back(face ? Box{p.x1 + face->x1 * kx, p.y1 + face->y1 * ky, p.x1 + face->x2 * kx,
                                       p.y1 + face->y2 * ky}
                                 : Box{0, 0, -1, -1});
            round_face.push_back(face && face->round);
        }
    }
    std::vector<Finding> out;
    std::set<std::string> seen;
    size_t current = 0;
    auto add = [&](Finding f) {
        f.painted = is_painted[current];
        if (seen.insert(f.key() + "|" + f.other).second) out.push_back(std::move(f));
    };
    const double t = lim.tolerance;
    auto kept = [&](double room) { return " (" + px(room) + " px from the edge, " + px(lim.plate_margin) + " needed)"; };
    for (size_t i = 0; i < recs.size(); ++i) {
        const plat::DrawRecord& r = recs[i];
        current = i;
        if (r.kind != plat::DrawRecord::Text || r.alpha < 0.2) continue;
        // Blank lines and padding have no letters to read.
        if (r.what.find_first_not_of(' ') == std::string::npos) continue;
        const Box ink = letters(r);

        // The screen: the window, and the port of the view the text is drawn in.
        const Box on = intersect({0, 0, static_cast<double>(screen_w), static_cast<double>(screen_h)},
                                 {r.clip_x1, r.clip_y1, r.clip_x2, r.clip_y2});
        // Wholly outside, it is not on the screen at all: the room's other views draw every instance,
        // and a scrolled page's lines lie beyond its edges.
        if (intersect(ink, on).area() <= 0) continue;
        if (ink.x1 < on.x1 - t || ink.y1 < on.y1 - t || ink.x2 > on.x2 + t || ink.y2 > on.y2 + t)
            add({"off screen", r.what, r.by,
                 "letters " + px(ink.x1) + ".." + px(ink.x2) + " x " + px(ink.y1) + ".." + px(ink.y2) + " on " +
                     px(on.x2 - on.x1) + "x" + px(on.y2 - on.y1)});

        // A text painted on a plate's face must fit that face.
        if (faces[i].x2 > faces[i].x1) {
            const Box& b = faces[i];
            const std::string where =
                "plate face " + px(b.x1) + ".." + px(b.x2) + ", letters " + px(ink.x1) + ".." + px(ink.x2);
            const double room = clearance(ink, b, round_face[i]);
            if (room < -t) add({"past plate", r.what, r.by, where});
            else if (room < lim.plate_margin) add({"touches plate", r.what, r.by, where + kept(room)});
        }
        // Inside a frame (a notice's, a board's) its letters keep the margin from the frame's line.
        const Box frame = r.instance == 0 ? Box{0, 0, -1, -1} : inner_frame(recs, i, ink, [&](const plat::DrawRecord& f) {
            return f.instance == r.instance && f.gui == r.gui;
        });
        if (frame.x2 > frame.x1) {
            const double room = clearance(ink, frame, false);
            if (room < lim.plate_margin)
                add({"touches plate", r.what, r.by,
                     "frame " + px(frame.x1) + ".." + px(frame.x2) + " x " + px(frame.y1) + ".." + px(frame.y2) +
                         ", letters " + px(ink.x1) + ".." + px(ink.x2) + " x " + px(ink.y1) + ".." + px(ink.y2) +
                         kept(room)});
        }

        // Its plate: the smallest picture of its own instance drawn before it, under the middle of
        // its letters and at least about as large as they are. The whole picture counts, also where
        // the window or the view cuts it off (a page scrolled past the edge): leaving the screen is
        // judged above.
        if (r.instance != 0) {
            const double mx = (ink.x1 + ink.x2) / 2, my = (ink.y1 + ink.y2) / 2;
            const plat::DrawRecord* plate = nullptr;
            double plate_area = 0;
            size_t plate_at = 0;
            for (size_t j = 0; j < i; ++j) {
                const plat::DrawRecord& p = recs[j];
                // Translucent shapes are shadows and gloss, not the plate.
                if (p.kind != plat::DrawRecord::Picture || p.instance != r.instance || p.gui != r.gui || p.alpha < 0.9)
                    continue;
                const Box b{p.x1, p.y1, p.x2, p.y2};
                if (mx < b.x1 || mx > b.x2 || my < b.y1 || my > b.y2 || b.area() < 0.8 * ink.area()) continue;
                if (!plate || b.area() < plate_area) plate = &p, plate_area = b.area(), plate_at = j;
            }
            if (plate) {
                const Box b{plate->x1, plate->y1, plate->x2, plate->y2};
                const std::string where = "plate " + plate->what + " " + px(b.x1) + ".." + px(b.x2) + " x " +
                                          px(b.y1) + ".." + px(b.y2) + ", letters " + px(ink.x1) + ".." +
                                          px(ink.x2) + " x " + px(ink.y1) + ".." + px(ink.y2);
                const double room = clearance(ink, b, plate->round);
                // A face painted in the picture is the plate its letters keep the margin in.
                if (room < -t) add({"past plate", r.what, r.by, where});
                else if (room < lim.plate_margin && faces[i].x2 <= faces[i].x1)
                    add({"touches plate", r.what, r.by, where + kept(room)});
                // A disc that carries a label (a chip, a total's badge) is seen whole: another
                // instance's picture over its rim reads as a cut coin.
                for (size_t j = plate_at + 1; plate->round && j < recs.size(); ++j) {
                    const plat::DrawRecord& o = recs[j];
                    if (o.kind != plat::DrawRecord::Picture || o.instance == r.instance || o.alpha < 0.9 ||
                        o.what == "screen copy" || o.gui != r.gui || o.clip_x1 != r.clip_x1 || o.clip_y1 != r.clip_y1 ||
                        o.clip_x2 != r.clip_x2 || o.clip_y2 != r.clip_y2)
                        continue;
                    if (overlaps(b, solid(o, painted), t)) {
                        add({"plate covered", r.what, r.by, "its disc by " + named(o)});
                        break;
                    }
                }
            }
        }

        // Opaque pictures drawn after it over any of its letters.
        bool hidden = false;
        for (size_t j = i + 1; j < recs.size(); ++j) {
            const plat::DrawRecord& p = recs[j];
            // The screen copy under a dialog is the screen's own picture: what it lies on, it shows.
            if (p.kind != plat::DrawRecord::Picture || p.alpha < 0.5 || p.what == "screen copy") continue;
            // A panel view laid over the table's view covers it as a whole, on purpose; the GUI layer
            // (dialogs, the banner) covers the room.
            const bool same_view = p.clip_x1 == r.clip_x1 && p.clip_y1 == r.clip_y1 && p.clip_x2 == r.clip_x2 &&
                                   p.clip_y2 == r.clip_y2 && p.gui == r.gui;
            if (!same_view && !(p.gui && !r.gui)) {
                // Hidden on purpose: not read there, so its colour is not judged either.
                hidden = hidden || overlaps(ink, solid(p, painted), t);
                continue;
            }
            if (overlaps(ink, solid(p, painted), t)) {
                add({"covered", r.what, r.by, "by " + named(p)});
                hidden = true;
                break;
            }
        }

        // Opaque pictures of other instances drawn before it whose edge runs through its letters.
        for (size_t j = 0; j < i; ++j) {
            const plat::DrawRecord& p = recs[j];
            if (p.kind != plat::DrawRecord::Picture || p.alpha < 0.9 || p.what == "screen copy") continue;
            if (p.instance == r.instance) continue;
            if (p.gui != r.gui || p.clip_x1 != r.clip_x1 || p.clip_y1 != r.clip_y1 || p.clip_x2 != r.clip_x2 ||
                p.clip_y2 != r.clip_y2)
                continue;
            const Box b = solid(p, painted);
            if (overlaps(ink, b, t) && !inside(ink, b, t)) {
                add({"crosses", r.what, r.by, "the edge of " + named(p)});
                break;
            }
        }

        // Another text drawn later over its letters (a text drawn twice, as a shadow, is one text).
        for (size_t j = i + 1; j < recs.size(); ++j) {
            const plat::DrawRecord& o = recs[j];
            if (o.kind != plat::DrawRecord::Text || o.alpha < 0.5 || o.what == r.what || o.gui != r.gui) continue;
            // A panel view laid over the table's view hides the table's texts under it as a whole, on
            // purpose (as its pictures do): its own texts lie on the panel, not on them.
            if (o.clip_x1 != r.clip_x1 || o.clip_y1 != r.clip_y1 || o.clip_x2 != r.clip_x2 || o.clip_y2 != r.clip_y2)
                continue;
            if (o.what.find_first_not_of(' ') == std::string::npos) continue;
            // Letters run into each other as soon as they share a few pixels across a good part of
            // their height.
            const Box other = letters(o), both = intersect(ink, other);
            const double lower = std::min(ink.y2 - ink.y1, other.y2 - other.y1);
            if (both.x2 - both.x1 > t && both.y2 - both.y1 > 0.3 * lower) {
                add({"overlapped", r.what, r.by, "by \"" + o.what + "\" of " + o.by});
                hidden = true;
                break;
            }
        }

        if (r.text_px < lim.min_text_px)
            add({"too small", r.what, r.by, px(r.text_px) + " px < " + px(lim.min_text_px)});

        // Its colour against the pixels behind it, where it is seen. A text drawn again on itself a
        // pixel or two away is a shadow: the text over it is the one read.
        // A view drawn later over this one's port (a panel over the table) hides it as a whole.
        for (size_t j = i + 1; j < recs.size() && !hidden; ++j) {
            const plat::DrawRecord& o = recs[j];
            const bool other_view = o.gui == r.gui && (o.clip_x1 != r.clip_x1 || o.clip_y1 != r.clip_y1 ||
                                                       o.clip_x2 != r.clip_x2 || o.clip_y2 != r.clip_y2);
            hidden = other_view && overlaps(ink, {o.clip_x1, o.clip_y1, o.clip_x2, o.clip_y2}, t);
        }
        if (hidden || pixels.rgb.empty()) continue;
        auto copy_of_it = [&](const plat::DrawRecord& o) {
            return o.kind == plat::DrawRecord::Text && o.what == r.what && o.gui == r.gui && o.color != r.color &&
                   std::fabs(o.x1 - r.x1) < 0.2 * r.text_px && std::fabs(o.y1 - r.y1) < 0.2 * r.text_px;
        };
        bool shadow = false;
        for (size_t j = i + 1; j < recs.size() && !shadow; ++j) shadow = copy_of_it(recs[j]);
        if (shadow) continue;
        // Drawn on a rim of itself (copies a pixel or so around it), it reads against that rim.
        const plat::DrawRecord* rim = nullptr;
        for (size_t j = 0; j < i && !rim; ++j)
            if (copy_of_it(recs[j])) rim = &recs[j];
        const Box seen = intersect(ink, on);
        const uint32_t back = rim ? rim->color : behind(seen, r.color, pixels);
        const double ratio = contrast(mix(r.color, back, std::min(1.0, r.alpha)), back);
        if (ratio < lim.min_contrast) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.2f:1, #%06X on #%06X", ratio, r.color, back);
            add({"low contrast", r.what, r.by, buf});
        }
    }
    return out;
}

}  // namespace layout

namespace layout {

std::vector<Finding> check_buttons(const std::vector<plat::DrawRecord>& recs, const std::vector<plat::DrawRecord>& painted,
                                   const std::vector<std::string>& names, int screen_w, int screen_h,
                                   const Limits& lim) {
    std::vector<Finding> out;
    const double t = lim.tolerance;
    for (const std::string& name : names) {
        // The last drawing of it that stands on the screen (the room's other views draw it too, out
        // of their ports), else the last of all.
        const Box screen{0, 0, static_cast<double>(screen_w), static_cast<double>(screen_h)};
        auto port = [&](const plat::DrawRecord& r) { return intersect(screen, {r.clip_x1, r.clip_y1, r.clip_x2, r.clip_y2}); };
        size_t at = recs.size();
        bool at_on = false;
        for (size_t i = 0; i < recs.size(); ++i) {
            const plat::DrawRecord& r = recs[i];
            if (r.kind != plat::DrawRecord::Picture || r.what != name || r.backdrop || r.alpha < 0.5) continue;
            const bool on = inside({r.x1, r.y1, r.x2, r.y2}, port(r), t);
            if (on || !at_on) at = i, at_on = on;
        }
        if (at == recs.size()) {
            out.push_back({"missing", name, "", "not drawn"});
            continue;
        }
        const plat::DrawRecord& b = recs[at];
        const Box box{b.x1, b.y1, b.x2, b.y2};
        const Box on = port(b);
        if (!inside(box, on, t))
            out.push_back({"button off screen", name, b.by,
                           px(box.x1) + ".." + px(box.x2) + " x " + px(box.y1) + ".." + px(box.y2) + " on " +
                               px(on.x2 - on.x1) + "x" + px(on.y2 - on.y1)});
        for (size_t j = at + 1; j < recs.size(); ++j) {
            const plat::DrawRecord& o = recs[j];
            if (o.kind == plat::DrawRecord::Frame || o.backdrop || o.instance == b.instance || o.alpha < 0.5 ||
                o.what == "screen copy")
                continue;
            if (o.kind == plat::DrawRecord::Text && o.what.find_first_not_of(' ') == std::string::npos) continue;
            const bool same_view = o.clip_x1 == b.clip_x1 && o.clip_y1 == b.clip_y1 && o.clip_x2 == b.clip_x2 &&
                                   o.clip_y2 == b.clip_y2 && o.gui == b.gui;
            if (!same_view && !(o.gui && !b.gui)) continue;
            const Box ob = o.kind == plat::DrawRecord::Text ? letters(o) : solid(o, painted);
            if (overlaps(box, ob, t)) {
                const Box both = intersect(box, ob);
                out.push_back({"button covered", name, b.by,
                               "by " + named(o) + " over " + px(both.x2 - both.x1) + "x" + px(both.y2 - both.y1)});
                break;
            }
        }
    }
    return out;
}

}  // namespace layout
