/*
 * Compares the drawn frame with a stored PNG and turns the result into a gtest assertion. The
 * frame is read from the global drawing layer, then either saved as the new reference or compared
 * pixel by pixel with the loaded one. The comparison yields a count, the first unmatched place and
 * a marked copy of the reference; the budget test on that result decides pass or fail. Only a
 * failed comparison writes pictures to the working folder.
 */
#include "picture_check.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/gfx.h"

namespace fs = std::filesystem;

namespace {

// Built from the path the compiler was given for this source: two parents up from
// tests/e2e/picture_check.cpp is tests, so moving this source to another depth moves the
// references too.
fs::path reference_dir() { return fs::path(__FILE__).parent_path().parent_path() / "pictures"; }

bool near_colour(uint32_t a, uint32_t b) {
    for (int s : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > kPictureLevels)
            return false;
    return true;
}

}  // namespace

bool PictureDiff::within_budget() const {
    const double all = static_cast<double>(marked.w) * marked.h;
    // The share governs below a million pixels, the fixed cap above. The 0.5 rounds to the nearest
    // whole pixel and the floor of 1 spares tiny pictures: 100x20 gives 0.6, raised to 1, so one
    // unmatched pixel passes and two fail.
    return same_size && unmatched <= kPictureMostPixels && unmatched <= std::max(1.0, all * kPictureBudget) + 0.5;
}

namespace {
// Whether `p` matches a pixel of `in` at (x, y) or next to it.
bool found_near(uint32_t p, const plat::PixelPicture& in, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int qx = x + dx, qy = y + dy;
            // The bounds are tested before the pixel is read; a corner pixel has only four
            // candidates.
            if (qx >= 0 && qy >= 0 && qx < in.w && qy < in.h && near_colour(p, in.at(qx, qy))) return true;
        }
    return false;
}
}  // namespace

PictureDiff compare_pictures(const plat::PixelPicture& shown, const plat::PixelPicture& ref) {
    PictureDiff d;
    d.same_size = shown.w == ref.w && shown.h == ref.h && shown.w > 0 && shown.h > 0;
    if (!d.same_size) return d;
    // The copy also carries the size that within_budget() reads. Matching reads `ref`, never this
    // copy, so painting it cannot affect later pixels.
    d.marked = ref;
    for (int y = 0; y < ref.h; ++y)
        for (int x = 0; x < ref.w; ++x) {
            // Both ways: a stroke the frame adds, and one it lacks (a letter broken, a label gone).
            const bool matched = found_near(shown.at(x, y), ref, x, y) && found_near(ref.at(x, y), shown, x, y);
            uint32_t& m = d.marked.rgb[static_cast<size_t>(y) * ref.w + x];
            if (matched) {
                // Each channel is divided apart so no bits spill into its neighbour; none exceeds
                // 85, so full red stands out.
                m = (((m >> 16) & 0xFF) / 3) << 16 | (((m >> 8) & 0xFF) / 3) << 8 | ((m & 0xFF) / 3);
            } else {
                m = 0xFF0000;
                if (d.unmatched++ == 0) d.first_x = x, d.first_y = y;
            }
        }
    return d;
}

bool frame_picture(plat::PixelPicture& out) { return plat::gfx().frame_pixels(out.w, out.h, out.rgb); }

::testing::AssertionResult matches_reference(plat::Harness&, const std::string& name) {
    // No frame is drawn here: the caller must have drawn the one to be judged.
    plat::PixelPicture shown;
    if (!frame_picture(shown)) return ::testing::AssertionFailure() << name << ": no picture (is drawing with pixels on?)";
    const fs::path ref_path = reference_dir() / (name + ".png");

    const char* update = std::getenv("BACCARAT_UPDATE_PICTURES");
    // Only the exact value "1" records, and it returns before any comparison, so such a run passes
    // whatever the frame shows.
    if (update && std::string(update) == "1") {
        fs::create_directories(reference_dir());
        if (!plat::picture_save_png(ref_path.string(), shown))
            return ::testing::AssertionFailure() << name << ": cannot write " << ref_path;
        return ::testing::AssertionSuccess() << "recorded " << ref_path;
    }
    plat::PixelPicture ref;
    if (!plat::picture_load_png(ref_path.string(), ref))
        return ::testing::AssertionFailure() << name << ": no reference picture " << ref_path
                                             << " (record it with BACCARAT_UPDATE_PICTURES=1)";
    const PictureDiff d = compare_pictures(shown, ref);
    if (d.within_budget()) return ::testing::AssertionSuccess();
    const fs::path work = fs::current_path() / "pictures" / "diff";
    fs::create_directories(work);
    const std::string actual_path = (work / (name + "_actual.png")).string();
    plat::picture_save_png(actual_path, shown);
    // With unequal sizes the comparison stopped before filling `marked`, so there is no diff
    // picture to save.
    if (!d.same_size)
        return ::testing::AssertionFailure() << name << ": " << shown.w << "x" << shown.h << " shown, the reference is "
                                             << ref.w << "x" << ref.h << "; see " << actual_path;
    const std::string diff_path = (work / (name + "_diff.png")).string();
    plat::picture_save_png(diff_path, d.marked);
    return ::testing::AssertionFailure() << name << ": " << d.unmatched << " of " << ref.rgb.size()
                                         << " pixels match nothing in the reference, the first at (" << d.first_x
                                         << ", " << d.first_y << "); see " << actual_path << " and " << diff_path;
}
