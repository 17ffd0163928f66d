// Picture tests that look: the frame shown now, at full resolution, is compared with a stored
// reference, tests/pictures/NAME.png, recorded on the software renderer and used by every renderer.
//
// A pixel matches when the reference holds a pixel within kPictureLevels levels in each channel at
// its place or at one of the eight next to it, and the reference's pixel there is found so in the
// frame (so a stroke added and a stroke missing both count): the renderers may round an edge of a
// shape to the next pixel and blend a few levels apart, and nothing more. The pictures match while at
// most kPictureBudget of the pixels (and never more than kPictureMostPixels) match nothing: a label
// moved by a few pixels, recoloured or with a letter broken leaves hundreds.
//
// Re-record every reference after a change that is meant to show (from the build folder), then look
// at each picture before committing it:
//     BACCARAT_UPDATE_PICTURES=1 ctest -j6 -L renderer
// On a mismatch the frame and a diff picture (the reference dimmed, unmatched pixels in red) are
// written to pictures/diff/ in the test's working folder, and the failure names them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/host.h"
#include "platform/engine/picture_file.h"

constexpr int kPictureLevels = 40;
constexpr double kPictureBudget = 0.0003;
constexpr long kPictureMostPixels = 300;

struct PictureDiff {
    bool same_size = false;
    long unmatched = 0;  // places where frame and reference find no match in each other, at or next to them
    int first_x = -1, first_y = -1;
    plat::PixelPicture marked;  // the reference dimmed, the unmatched pixels red
    bool within_budget() const;
};

PictureDiff compare_pictures(const plat::PixelPicture& shown, const plat::PixelPicture& ref);

// The frame shown now (display pixels, bands of a port included).
bool frame_picture(plat::PixelPicture& out);

::testing::AssertionResult matches_reference(plat::Harness& h, const std::string& name);
