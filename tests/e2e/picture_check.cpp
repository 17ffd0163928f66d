#include "picture_check.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/picture_file.h"

namespace fs = std::filesystem;

namespace {

fs::path reference_dir() { return fs::path(__FILE__).parent_path().parent_path() / "pictures"; }

plat::PixelPicture reduce(const plat::PixelPicture& p) {
    const int k = std::max(1, p.w / 240);
    plat::PixelPicture out;
    out.w = p.w / k;
    out.h = p.h / k;
    out.rgb.resize(static_cast<size_t>(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            unsigned r = 0, g = 0, b = 0;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const uint32_t c = p.at(x * k + dx, y * k + dy);
                    r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
                }
            const unsigned n = static_cast<unsigned>(k * k);
            out.rgb[static_cast<size_t>(y) * out.w + x] = (r / n) << 16 | (g / n) << 8 | (b / n);
        }
    return out;
}

int channel_gap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int s : {16, 8, 0}) gap = std::max(gap, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
    return gap;
}

}  // namespace

::testing::AssertionResult matches_reference(plat::Harness& h, const std::string& name) {
    const fs::path work = fs::current_path() / "pictures" / "diff";
    fs::create_directories(work);
    const std::string full = (work / (name + "_full.png")).string();
    if (!h.shot(full)) return ::testing::AssertionFailure() << name << ": no picture (is drawing with pixels on?)";
    plat::PixelPicture shown;
    if (!plat::picture_load_png(full, shown)) return ::testing::AssertionFailure() << name << ": cannot read " << full;
    fs::remove(full);
    const plat::PixelPicture actual = reduce(shown);
    const fs::path ref_path = reference_dir() / (name + ".png");

    const char* update = std::getenv("BACCARAT_UPDATE_PICTURES");
    if (update && std::string(update) == "1") {
        fs::create_directories(reference_dir());
        if (!plat::picture_save_png(ref_path.string(), actual))
            return ::testing::AssertionFailure() << name << ": cannot write " << ref_path;
        return ::testing::AssertionSuccess() << "recorded " << ref_path;
    }
    plat::PixelPicture ref;
    if (!plat::picture_load_png(ref_path.string(), ref))
        return ::testing::AssertionFailure() << name << ": no reference picture " << ref_path
                                             << " (record it with BACCARAT_UPDATE_PICTURES=1)";
    const std::string actual_path = (work / (name + "_actual.png")).string();
    if (ref.w != actual.w || ref.h != actual.h) {
        plat::picture_save_png(actual_path, actual);
        return ::testing::AssertionFailure() << name << ": " << actual.w << "x" << actual.h << " shown, the reference is "
                                             << ref.w << "x" << ref.h << "; see " << actual_path;
    }
    plat::PixelPicture diff = ref;
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < ref.rgb.size(); ++i) {
        const int gap = channel_gap(ref.rgb[i], actual.rgb[i]);
        worst = std::max(worst, gap);
        const uint32_t c = ref.rgb[i];
        if (gap > 24) {
            ++differing;
            diff.rgb[i] = 0xFF0000;
        } else {
            diff.rgb[i] = (((c >> 16) & 0xFF) / 3) << 16 | (((c >> 8) & 0xFF) / 3) << 8 | ((c & 0xFF) / 3);
        }
    }
    if (differing * 1000 <= ref.rgb.size()) return ::testing::AssertionSuccess();
    const std::string diff_path = (work / (name + "_diff.png")).string();
    plat::picture_save_png(actual_path, actual);
    plat::picture_save_png(diff_path, diff);
    return ::testing::AssertionFailure() << name << ": " << differing << " of " << ref.rgb.size()
                                         << " pixels differ from the reference (worst by " << worst << " levels); see "
                                         << actual_path << " and " << diff_path;
}
