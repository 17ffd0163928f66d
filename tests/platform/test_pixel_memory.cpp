// The canvas and other full-screen pixel blocks of the software renderer are mappings of their own
// in large pages: the first writes into a fresh one (a fade's kept picture, a screen copy) then fault
// a few dozen pages, not thousands. Each begins on a large page's boundary, is advised for large
// pages, and is unmapped when the library frees it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "tests/common/half_scale_canvas.h"

namespace {

constexpr uintptr_t kLargePage = uintptr_t{2} << 20;

// The flags of the mapping that holds `at` ("" when none does).
std::string flags_of_mapping_at(uintptr_t at) {
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool in = false;
    while (std::getline(maps, line)) {
        uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (line.find(':') != std::string::npos && line.rfind("VmFlags:", 0) != 0 &&
            (head >> std::hex >> lo >> dash >> hi) && dash == '-') {
            in = at >= lo && at < hi;
            continue;
        }
        if (in && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return "";
}

bool large_pages_can_be_asked_for() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string s;
    return std::getline(f, s) && s.find("[never]") == std::string::npos;
}

TEST(PixelMemory, TheCanvasIsMappedInLargePagesAndUnmappedWithIt) {
    if (!large_pages_can_be_asked_for()) GTEST_SKIP() << "the kernel has no large pages to give";
    const auto before = plat::large_pixel_blocks();
    start_canvas(1080, 2400, 1.0);
    if (HasFatalFailure()) return;
    const size_t canvas = size_t{1080} * 2400 * 4;
    uintptr_t at = 0;
    for (const auto& [start, size] : plat::large_pixel_blocks())
        if (size >= canvas && size < canvas + kLargePage) at = start;
    if (!at && std::getenv("BACCARAT_RENDERER")) GTEST_SKIP() << "the canvas is the GPU's";
    ASSERT_NE(at, 0u) << "the canvas's pixels are a large block of their own";
    EXPECT_EQ(at % kLargePage, 0u) << "it begins on a large page's boundary";
    EXPECT_NE(flags_of_mapping_at(at).find(" hg"), std::string::npos) << "it is advised for large pages";

    plat::gfx().shutdown();
    for (const auto& block : plat::large_pixel_blocks()) EXPECT_NE(block.first, at) << "freed with the canvas";
    EXPECT_EQ(flags_of_mapping_at(at), "") << "and unmapped";
    EXPECT_EQ(plat::large_pixel_blocks().size(), before.size());
}

}  // namespace
