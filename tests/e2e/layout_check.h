// The layout check: judges what one frame put on the screen (the drawing layer's records) and lists
// every text a person could not read there.
//
//  - "off screen": a text's letters leave the window or the view it is drawn in;
//  - "past plate": a text drawn on a picture of its own instance (a button's plate, a board) runs
//    past that picture's edges;
//  - "covered": an opaque picture drawn after a text lies over a good part of its letters;
//  - "overlapped": another text drawn after it runs over its letters;
//  - "too small": a text is smaller than a legible minimum (ten points of the room: 8.9 pixels on
//    the 480x854 window, in proportion on larger displays).
#pragma once
#include <string>
#include <vector>

#include "platform/engine/gfx.h"

namespace layout {

struct Finding {
    std::string rule;  // "off screen", "past plate", "covered", "overlapped", "too small"
    std::string text;
    std::string by;     // the instance kind that drew the text (and the picture it is painted into)
    std::string other;  // the plate or the covering picture (with its instance kind), or the size
    bool painted = false;  // painted into a picture made in code
    // The key of the expected-failure list: "rule|text" (the screen and the size are added by the test).
    std::string key() const { return rule + "|" + text; }
    std::string describe() const;
};

struct Limits {
    double min_text_px = 8.9;  // the legible minimum, in display pixels
    double tolerance = 1.5;    // pixels a text may overhang its plate or the screen
    double cover_share = 0.2;  // the share of a text's letters a picture must cover to hide it
};

// The legible minimum for a room drawn at `raster_scale` pixels a unit.
Limits limits_for(double raster_scale);

// Judges one frame's records. `painted` are the texts painted into pictures made in code (in their
// pictures' pixels): each is judged wherever its picture is drawn, as a text of the instance that
// drew the picture, with that picture as its plate.
std::vector<Finding> check(const std::vector<plat::DrawRecord>& records, const std::vector<plat::DrawRecord>& painted,
                           int screen_w, int screen_h, const Limits& lim);

}  // namespace layout
