// The layout check: judges what one frame put on the screen (the drawing layer's records and the
// frame's pixels) and lists every text a person could not read there, and every button they could
// not see.
//
//  - "off screen": a text's letters leave the window or the view it is drawn in;
//  - "past plate": a text drawn on a picture of its own instance (a button's plate, a board, a
//    chip's disc) runs past that picture's edges (a disc's: past its width at the letters' height);
//  - "touches plate": a text on its plate, or inside a frame (a rounded outline of its instance or
//    of the picture it is painted in), comes nearer to the plate's edge or the frame's line than
//    the margin (its letters inside, but pressed against the rim);
//  - "covered": an opaque picture drawn after a text lies over any of its letters;
//  - "plate covered": another instance's picture drawn over the disc a label stands on;
//  - "crosses": a text runs over the edge of an opaque picture of another instance drawn before it
//    (half on a board, half off it);
//  - "overlapped": another text drawn after it runs over its letters;
//  - "too small": a text is smaller than the legible minimum, in millimetres at a phone's density;
//  - "low contrast": a text's colour stands out from the pixels behind it by less than 3:1;
//  - "missing", "button covered", "button off screen": a button the screen must show is not drawn,
//    lies under a later picture or text, or leaves the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/gfx.h"

namespace layout {

struct Finding {
    std::string rule;  // one of the rules above
    std::string text;  // the text, or the button's picture
    std::string by;     // the instance kind that drew the text (and the picture it is painted into)
    std::string other;  // the plate or the covering picture (with its instance kind), or the size
    bool painted = false;  // painted into a picture made in code
    std::string key() const { return rule + "|" + text; }
    std::string describe() const;
};

// The room (720 units) fills the width of a phone at least this wide; its texts are measured in
// millimetres at that density (on a tablet the port is wider still, its texts larger).
constexpr double kRoomWidthMm = 64;
// The legible minimum: a font of 1.1 mm. The app's smallest text, ten points of the room, is 1.19 mm:
// the margin keeps a size between two tested displays from flipping on a rounding.
constexpr double kMinTextMm = 1.1;

// The least room between a text's letters and the edge of the plate or the line of the frame it is
// drawn in: 0.15 mm, half the stroke of a letter at the legible minimum. The letters' box reaches
// past their ink by the side bearings and the ascent above capitals, so the ink keeps about twice
// that; less, and the eye takes the rim for a stroke of the first or last letter (a label reads
// as pressed against its plate).
constexpr double kPlateMarginMm = 0.15;

struct Limits {
    double min_text_px = 8.25;  // the legible minimum, in display pixels
    double plate_margin = 1.125;  // the least room between a text's letters and its plate's edge, in display pixels
    double tolerance = 1.5;     // pixels a text may overhang its plate or the screen, or a cover it
    double min_contrast = 3.0;  // the least contrast ratio of a text's colour to what lies behind it
};

// The limits for a room drawn at `raster_scale` display pixels a unit.
Limits limits_for(double raster_scale);

// The frame's pixels, 0xRRGGBB row by row (empty: the contrast is not judged).
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
};

// Judges one frame's records. `painted` are the texts painted into pictures made in code (in their
// pictures' pixels): each is judged wherever its picture is drawn, as a text of the instance that
// drew the picture, with that picture as its plate.
std::vector<Finding> check(const std::vector<plat::DrawRecord>& records, const std::vector<plat::DrawRecord>& painted,
                           int screen_w, int screen_h, const Limits& lim, const Pixels& pixels = {});

// The buttons (pictures, by name) a screen must show whole: each drawn, on the screen, and not
// under a picture or a text of another instance drawn after it.
std::vector<Finding> check_buttons(const std::vector<plat::DrawRecord>& records, const std::vector<plat::DrawRecord>& painted,
                                   const std::vector<std::string>& names, int screen_w, int screen_h,
                                   const Limits& lim);

// The contrast ratio of two colours (1 to 21).
double contrast(uint32_t a, uint32_t b);

}  // namespace layout
