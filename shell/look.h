// The app's look: one palette and one way to make a text style, shared by every screen's objects.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/gfx.h"

namespace look {

inline constexpr uint32_t gold = 0xE8C15A;
inline constexpr uint32_t gold_light = 0xF5D77A;
inline constexpr uint32_t gold_mid = 0xD4AF37;
inline constexpr uint32_t gold_deep = 0xA67C2E;
inline constexpr uint32_t ivory = 0xF6EFD9;
inline constexpr uint32_t card = 0xFBF7EC;  // card faces
inline constexpr uint32_t ink = 0x1B2030;   // print on cards
inline constexpr uint32_t navy = 0x12203F;
inline constexpr uint32_t navy_deep = 0x0A1328;
inline constexpr uint32_t felt = 0x0E5A3A;
inline constexpr uint32_t player_blue = 0x2E6FD8;
inline constexpr uint32_t banker_red = 0xC0392B;
inline constexpr uint32_t tie_green = 0x27AE60;

inline plat::TextStyle text(plat::Face face, double size, uint32_t color, plat::HAlign h = plat::HAlign::Center,
                            plat::VAlign v = plat::VAlign::Middle) {
    plat::TextStyle st;
    st.face = face;
    st.size = size;
    st.color = color;
    st.halign = h;
    st.valign = v;
    return st;
}

// The style scaled down (never up) so that `s` is at most `max_width` wide in the current space:
// a text that must fit its plate is shrunk, never cut.
inline plat::TextStyle fitted(const std::string& s, plat::TextStyle st, double max_width) {
    plat::Gfx& gx = plat::gfx();
    const double w = gx.text_width(s, st);
    if (w <= max_width || w <= 0 || max_width <= 0) return st;
    const double base = st.scale;
    st.scale = base * max_width / w;
    // Fonts come in whole pixel sizes: step down until the measured width fits.
    for (int i = 0; i < 20 && gx.text_width(s, st) > max_width; ++i) st.scale *= 0.96;
    return st;
}

}  // namespace look
