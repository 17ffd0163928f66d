#include "layout_check.h"

#include <algorithm>
#include <cstdio>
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

std::string px(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string named(const plat::DrawRecord& r) { return r.what + (r.by.empty() ? "" : " of " + r.by); }

}  // namespace

std::string Finding::describe() const {
    return rule + ": \"" + text + "\" (" + (by.empty() ? "no instance" : by) + ")" + (other.empty() ? "" : ", " + other);
}

Limits limits_for(double raster_scale) {
    Limits l;
    // Ten points of the room: 8.9 pixels on the 480-pixel-wide window, 20 on a 1080-pixel-wide phone.
    l.min_text_px = 10.0 * 4.0 / 3.0 * raster_scale;
    return l;
}

std::vector<Finding> check(const std::vector<plat::DrawRecord>& drawn, const std::vector<plat::DrawRecord>& painted,
                           int screen_w, int screen_h, const Limits& lim) {
    // The painted texts laid where their pictures are drawn, right after each picture.
    std::vector<plat::DrawRecord> recs;
    std::vector<bool> is_painted;
    std::vector<Box> faces;  // a painted text's plate face on the screen (empty box: none)
    for (const plat::DrawRecord& p : drawn) {
        // The frozen screen a dialog redraws under itself stands for the screen copy: its texts were
        // judged on the screen it copies, and what it lies on, it shows.
        if (p.backdrop) continue;
        recs.push_back(p);
        is_painted.push_back(false);
        faces.push_back({0, 0, -1, -1});
        if (p.kind != plat::DrawRecord::Picture || p.alpha < 0.2) continue;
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
            if (ink.x1 < b.x1 - t || ink.x2 > b.x2 + t || ink.y1 < b.y1 - t || ink.y2 > b.y2 + t)
                add({"past plate", r.what, r.by,
                     "plate face " + px(b.x1) + ".." + px(b.x2) + ", letters " + px(ink.x1) + ".." + px(ink.x2)});
        }
        // Its plate: the smallest picture of its own instance drawn before it, under the middle of
        // its letters and at least about as large as they are. The whole picture counts, also where
        // the window or the view cuts it off (a page scrolled past the edge): leaving the screen is
        // judged above.
        if (r.instance != 0) {
            const double mx = (ink.x1 + ink.x2) / 2, my = (ink.y1 + ink.y2) / 2;
            const plat::DrawRecord* plate = nullptr;
            double plate_area = 0;
            for (size_t j = 0; j < i; ++j) {
                const plat::DrawRecord& p = recs[j];
                if (p.kind != plat::DrawRecord::Picture || p.instance != r.instance || p.gui != r.gui) continue;
                const Box b{p.x1, p.y1, p.x2, p.y2};
                if (mx < b.x1 || mx > b.x2 || my < b.y1 || my > b.y2 || b.area() < 0.8 * ink.area()) continue;
                if (!plate || b.area() < plate_area) plate = &p, plate_area = b.area();
            }
            if (plate) {
                const Box b{plate->x1, plate->y1, plate->x2, plate->y2};
                if (ink.x1 < b.x1 - t || ink.x2 > b.x2 + t || ink.y1 < b.y1 - t || ink.y2 > b.y2 + t)
                    add({"past plate", r.what, r.by,
                         "plate " + plate->what + " " + px(b.x1) + ".." + px(b.x2) + ", letters " + px(ink.x1) +
                             ".." + px(ink.x2)});
            }
        }

        // Opaque pictures drawn after it over its letters.
        for (size_t j = i + 1; j < recs.size(); ++j) {
            const plat::DrawRecord& p = recs[j];
            // The screen copy under a dialog is the screen's own picture: what it lies on, it shows.
            if (p.kind != plat::DrawRecord::Picture || p.alpha < 0.5 || p.what == "screen copy") continue;
            // A panel view laid over the table's view covers it as a whole, on purpose; the GUI layer
            // (dialogs, the banner) covers the room.
            const bool same_view = p.clip_x1 == r.clip_x1 && p.clip_y1 == r.clip_y1 && p.clip_x2 == r.clip_x2 &&
                                   p.clip_y2 == r.clip_y2 && p.gui == r.gui;
            if (!same_view && !(p.gui && !r.gui)) continue;
            const double share = intersect(ink, picture(p)).area() / std::max(1.0, ink.area());
            if (share >= lim.cover_share) {
                add({"covered", r.what, r.by, "by " + named(p)});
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
                break;
            }
        }

        if (r.text_px < lim.min_text_px - 0.05)
            add({"too small", r.what, r.by, px(r.text_px) + " px < " + px(lim.min_text_px)});
    }
    return out;
}

}  // namespace layout
