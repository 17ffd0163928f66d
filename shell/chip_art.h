// Chips lying on the felt, seen at a slant: one painter for the stakes of every table, the rise of a
// stack, and where a chip standing in a stack is drawn.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/engine.h"

namespace shell {

// The slanted chip, in room units: its top face (an ellipse kSlantFace tall, as wide as the chip) and
// its side below. Its picture is (width + 2) x kSlantPictureH, origin in the middle of the top face.
inline constexpr double kSlantW = 58, kSlantFace = 26, kSlantSide = 5;
inline constexpr double kSlantPictureH = kSlantFace + kSlantSide + 2;
// From the middle of the top face down to the picture's bottom edge.
inline constexpr double kSlantBelowFace = kSlantPictureH - 1 - kSlantFace / 2;
// The type of its value: above the legible minimum of the room (ten points) wherever the chip is
// drawn at its own size, and narrow enough for four letters inside the face's ring.
inline constexpr double kSlantLabelPt = 10.4;

struct chip_colours {
    uint32_t body, edge, text;
};
// Paints one chip with the picture's top left at (ox, oy), `w` wide. A chip under another shows its
// face plain: only the stack's top chip carries the value (the chips above it would hide it anyway).
void paint_slanted_chip(double ox, double oy, double w, const chip_colours& c, const std::string& label,
                        bool labelled);
// Registers a slanted chip's picture `w` wide: frame 0 with its value, frame 1 plain.
void paint_slanted_chip_picture(const std::string& name, const chip_colours& c, const std::string& label,
                                double w = kSlantW);

// How many units above its stack's bottom chip the chip k (0: the bottom one) of n is drawn:
// kStackStep a chip, the whole rise at most kStackRise, so that a tall stack stays on its spot.
inline constexpr double kStackStep = 3, kStackRise = 6;
double stack_rise(int k, int n);

// Where a chip is drawn: at its stack's place on the spot while it rests where it was made; as it
// leaves (to the wallet or off the table) it comes back to its own position within a few frames.
struct chip_place {
    double dx = 0, dy = 0, rest_x = 0, rest_y = 0;
    // `c` rests at its position now: it is drawn with the middle of its face at (fx, fy).
    void set(const plat::Instance& c, double fx, double fy);
    void draw(plat::Instance& c) const;
};

}  // namespace shell
