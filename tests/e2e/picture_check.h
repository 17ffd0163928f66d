// Picture tests that look: the frame shown now, reduced by a whole factor to about 240 pixels wide
// (box-averaged, so every pixel of the screen counts), is compared with a stored reference,
// tests/pictures/NAME.png. A pixel differs when one of its channels is more than 24 levels off;
// the pictures match while at most 0.1% of the pixels differ.
//
// Re-record every reference after a change that is meant to show (from the build folder):
//     BACCARAT_UPDATE_PICTURES=1 ctest -j6
// On a mismatch the reduced picture and a diff picture (the reference dimmed, differing pixels in
// red) are written to pictures/diff/ in the test's working folder, and the failure names them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/host.h"

::testing::AssertionResult matches_reference(plat::Harness& h, const std::string& name);
