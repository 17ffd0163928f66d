// The option pages' pictures, painted in code at the size the pages show them.
#pragma once

namespace plat {
class Sprite;
}

namespace shell {

// One legal notice panel's height; the page overlaps them by 70 units at top and bottom.
constexpr double kNoticeH = 780;

const plat::Sprite* tick_sprite();        // a check box: frame 0 off, 1 on
const plat::Sprite* close_sprite();       // the CLOSE button: frame 0, 1 under the pointer
const plat::Sprite* notice_sprite();      // the four panels of the legal notice, a frame each
const plat::Sprite* ornament_sprite();    // the about page's gold ornament line
const plat::Sprite* about_art_sprite();   // the four bonfires and the shape of each metasequence
const plat::Sprite* chip_sprite();        // the eights table's four chip kinds, a frame each

}  // namespace shell
