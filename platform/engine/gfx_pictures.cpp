// Gfx's pictures: sprites and backgrounds, and the copies of pictures kept at the pixel sizes they
// are drawn at (the scaled-picture cache).
#include <SDL.h>

#include <climits>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/gfx_internal.h"
#include "platform/engine/sprite.h"

namespace plat {

void Gfx::drop_scaled() {
    for (auto& kv : scaled_) retire_texture(kv.second.tex);
    scaled_.clear();
    for (auto& kv : shapes_) retire_texture(kv.second.tex);
    shapes_.clear();
    drop_banded();
}

namespace {

// Lets go of the textures a map by (source, frame, width, height) keeps of one source.
template <class Map>
void retire_of_source(Gfx& g, Map& kept, const void* source) {
    for (auto it = kept.begin(); it != kept.end();) {
        if (std::get<0>(it->first) == source) {
            g.retire_texture(it->second.tex);
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void Gfx::forget_source(const void* source) {
    retire_of_source(*this, scaled_, source);
}

void Gfx::forget_banded(const void* source) { retire_of_source(*this, banded_, source); }

bool Gfx::make_cached(Scaled& e, bool fresh) {
    // A size is kept from the first frame it is asked for (a picture's first frames are not painted
    // twice), but only on trial: asked for again in a later frame, it stays; not asked for in the
    // frame after it was made (an animated scale), it is let go, so such sizes do not fill the cache.
    if (!fresh && e.on_trial && e.used != frame_tick_) e.on_trial = false;
    e.used = frame_tick_;
    e.gui = engine().drawing_gui();
    if (e.tex) return false;
    // Made by a band of a picture painted in bands, it is kept for the bands after it, which may
    // come frames later (a mat's ground made again for each of its bands cost it 6 ms a band at
    // 1440 x 3200); unused, it ages out.
    if (banding_) return true;
    e.on_trial = trials_ = true;
    return true;
}

void Gfx::confirm_size(const Sprite& s, const void* source, int frame, int w, int h) {
    // A trial is of a picture at a size, not of one of its frames: a picture cycling through its
    // frames asks for each only once a cycle. Asked for at this size in a later frame than the one
    // its other frames were made in, they stay too.
    const auto end = scaled_.upper_bound(std::make_tuple(source, INT_MAX, INT_MAX, INT_MAX));
    for (auto it = scaled_.lower_bound(std::make_tuple(source, INT_MIN, INT_MIN, INT_MIN)); it != end; ++it) {
        Scaled& x = it->second;
        if (std::get<1>(it->first) == frame || std::get<2>(it->first) != w || std::get<3>(it->first) != h) continue;
        if (x.on_trial && x.used != frame_tick_) {
            x.on_trial = false;
            if (source == &s) remember_picture(s, std::get<1>(it->first), w, h);
        }
    }
}

bool Gfx::other_frame_kept(const void* source, int frame, int w, int h, uint64_t since) const {
    const auto end = scaled_.upper_bound(std::make_tuple(source, INT_MAX, INT_MAX, INT_MAX));
    for (auto it = scaled_.lower_bound(std::make_tuple(source, INT_MIN, INT_MIN, INT_MIN)); it != end; ++it)
        if (std::get<1>(it->first) != frame && std::get<2>(it->first) == w && std::get<3>(it->first) == h &&
            !it->second.on_trial && it->second.used >= since)
            return true;
    return false;
}

void Gfx::age_out_scaled() {
    // A picture's frames at a size go together: a frame shown now and then (a button lit while it is
    // pressed) stays while another frame at that size is drawn.
    const uint64_t since = frame_tick_ > 120 ? frame_tick_ - 120 : 0;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        const auto& [source, frame, w, h] = it->first;
        if (it->second.used < since && !it->second.held && !other_frame_kept(source, frame, w, h, since)) {
            retire_texture(it->second.tex);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

void Gfx::making(int w, int h) {
    // (Not while pictures foreseen for the screens ahead are made: they are not this screen's.)
    if (preparing_ || !left_behind_ || frame_tick_ != screen_since_) return;
    made_in_first_ += static_cast<long long>(w) * h;
    if (4 * made_in_first_ < static_cast<long long>(w_) * h_) return;
    left_behind_ = false;
    // The last frame's list goes with them (only this frame's comparison needs it: the frame is
    // drawn in full), so their textures are destroyed now, not once that list is gone. The GUI
    // layer is drawn after the room's: what the last screen drew there (the app bar every screen
    // has) may yet be drawn in this frame, and goes in the next if not.
    frames_.drop_last();
    drop_left_behind(true);
    free_retired();
}

void Gfx::drop_left_behind(bool spare_gui) {
    const auto gone = [&](const Scaled& e) { return e.used < screen_since_ && !(spare_gui && e.gui); };
    drop_entries_if(scaled_, *this, gone);
    drop_entries_if(shapes_, *this, gone);
    drop_sprite_textures_unused_since(screen_since_, spare_gui);
}

long long Gfx::picture_pixels_held() const {
    auto pixels = [](SDL_Texture* t) {
        int w = 0, h = 0;
        return t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0 ? static_cast<long long>(w) * h : 0LL;
    };
    long long n = sprite_texture_pixels();
    for (const auto& kv : scaled_) n += pixels(kv.second.tex);
    for (const auto& kv : shapes_) n += pixels(kv.second.tex);
    for (const auto& kv : text_cache_) n += pixels(kv.second.tex);
    return n;
}

SDL_Texture* Gfx::scaled_copy(const Sprite& s, int frame, SDL_Texture* src, int w, int h) {
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 16LL * 1024 * 1024) return nullptr;
    // Kept by the texture it is scaled from, or by the picture it is made from.
    const void* source = src ? static_cast<const void*>(src) : static_cast<const void*>(&s);
    auto [it, fresh] = scaled_.try_emplace(std::make_tuple(source, frame, w, h), Scaled{nullptr, 0});
    Scaled& e = it->second;
    e.held = false;  // drawn (or made ahead, which holds it again)
    if (trials_) confirm_size(s, source, frame, w, h);
    // A size asked for again in a later frame than the one it was made in is kept, and is one the
    // screen draws (a size a picture only passed through is not).
    if (!src && !fresh && e.on_trial && e.used != frame_tick_) remember_picture(s, frame, w, h);
    if (!make_cached(e, fresh)) return e.tex;
    // Another frame of a picture at a size it is kept at is no size passed through.
    if (other_frame_kept(source, frame, w, h, 0)) {
        e.on_trial = false;
        if (!src) remember_picture(s, frame, w, h);
    }
    if (!src) s.note_made_from_source();
    making(w, h);
    painted_px_ += static_cast<long long>(w) * h;
    // Made again from its source at this size, so its lines and texts are drawn at the pixels they
    // land on (a scaled copy of the texture would scale the glyphs painted into it). Its texts are
    // recorded once, where the picture was first painted.
    const bool recording = recording_;
    recording_ = false;
    SDL_Texture* made = s.render(frame, w, h);
    recording_ = recording;
    if (made) return e.tex = made;
    if (!src) {
        scaled_.erase(it);
        return nullptr;
    }
    // A picture loaded from pixels: scaled with linear filtering.
    e.tex = make_target(w, h);
    if (!e.tex) return nullptr;
    SDL_BlendMode bm;
    SDL_GetTextureBlendMode(src, &bm);
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(src, &r, &g, &b);
    SDL_GetTextureAlphaMod(src, &a);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureAlphaMod(src, 255);
    paint_into(renderer_, e.tex, [&] {
        SDL_Rect d{0, 0, w, h};
        SDL_RenderCopy(renderer_, src, nullptr, &d);
    });
    SDL_SetTextureBlendMode(src, bm);
    SDL_SetTextureColorMod(src, r, g, b);
    SDL_SetTextureAlphaMod(src, a);
    return e.tex;
}

void Gfx::blit(SDL_Texture* t, double x, double y, int w, int h) {
    // The renderer places a float rectangle at its whole-pixel part: the same place here.
    const SDL_FRect d{static_cast<float>(static_cast<int>(static_cast<float>(x))),
                      static_cast<float>(static_cast<int>(static_cast<float>(y))), static_cast<float>(w),
                      static_cast<float>(h)};
    put_copy(t, nullptr, d);
}

bool Gfx::outside_port(double x1, double y1, double x2, double y2) const {
    if (!cull_ || recording_ || !painting_.empty() || !frames_.listing() || SDL_GetRenderTarget(renderer_) != canvas_)
        return false;
    // (A pixel of room for the whole-pixel placing.)
    return x2 < clip_[0] - 1 || y2 < clip_[1] - 1 || x1 > clip_[2] + 1 || y1 > clip_[3] + 1;
}

void Gfx::sprite(const Sprite& s, double frame, double x, double y, double xs, double ys, double angle,
                 uint32_t blend, double alpha) {
    if (!renderer_ || !drawing() || alpha <= 0) return;
    const int n = s.frame_count();
    int f = static_cast<int>(std::floor(frame)) % n;
    if (f < 0) f += n;
    double px = x, py = y;
    apply(px, py);
    const double w = s.width * std::fabs(xs) * sx_, h = s.height * std::fabs(ys) * sy_;
    const double ox = s.origin_x * std::fabs(xs) * sx_, oy = s.origin_y * std::fabs(ys) * sy_;
    // Unrotated and unflipped, a picture is drawn from a whole-pixel copy of it made at this size,
    // which the renderer copies without scaling. A picture with a source (SVG, painter) is made at
    // that size from it, and its texture at its own size is made only when that is the size drawn:
    // a texture is kept only at the sizes drawn. A picture loaded from pixels is scaled from them.
    // (A picture easing is drawn scaled from its own texture, not painted at each size it passes.)
    const bool straight = angle == 0 && xs > 0 && ys > 0 && !moving_;
    const int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
    if (straight ? outside_port(px - ox, py - oy, px - ox + w, py - oy + h)
                 : outside_port(px - w - h, py - w - h, px + w + h, py + w + h))  // turned: a box it stays in
        return;
    // (While draws are recorded, a painted picture is first painted at its own size, where the
    // texts painted into it are recorded.)
    const bool own = !straight || s.surface || s.own_size_is(pw, ph, raster_scale_) || (recording_ && s.painter);
    SDL_Texture* t = own ? s.texture(f) : nullptr;
    if (!t && !straight) return;
    if (recording_) {
        // The bounding box of the turned picture.
        const double a = -angle * kPi / 180, c = std::cos(a), sn = std::sin(a);
        double l = 1e18, tp = 1e18, r = -1e18, b = -1e18;
        for (const double cx : {-ox, w - ox})
            for (const double cy : {-oy, h - oy}) {
                const double rx = px + cx * c - cy * sn, ry = py + cx * sn + cy * c;
                l = std::min(l, rx), r = std::max(r, rx), tp = std::min(tp, ry), b = std::max(b, ry);
            }
        record(DrawRecord::Picture, s.name, l, tp, r, b, alpha, 0, f);
    }
    if (straight) {
        int tw = 0, th = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        SDL_Texture* use = t && pw == tw && ph == th ? t : scaled_copy(s, f, s.surface ? t : nullptr, pw, ph);
        if (use) {
            const SDL_Color c = to_color(blend, alpha);
            // A background is copied without blending; anything else as its own texture is drawn.
            // (Its own blend mode is given back after: an opaque picture, the frozen screen's copy,
            // stays unblended in the frames that draw it next.)
            SDL_BlendMode own_bm = SDL_BLENDMODE_BLEND;
            if (t) SDL_GetTextureBlendMode(t, &own_bm);
            const SDL_BlendMode bm = opaque_picture_ ? SDL_BLENDMODE_NONE : own_bm;
            SDL_SetTextureBlendMode(use, bm);
            SDL_SetTextureColorMod(use, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(use, c.a);
            blit(use, px - ox, py - oy, pw, ph);
            if (use == t) SDL_SetTextureBlendMode(t, own_bm);
            return;
        }
        if (!t && !(t = s.texture(f))) return;
    }
    SDL_FRect dst{static_cast<float>(px - ox), static_cast<float>(py - oy), static_cast<float>(w),
                  static_cast<float>(h)};
    SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
    const SDL_Color c = to_color(blend, alpha);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    const int flip = (xs < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ys < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureBlendMode(t, opaque_picture_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    put_copy_ex(t, dst, -angle, centre, flip);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void Gfx::background(const Sprite& s, double scale) {
    if (!renderer_ || !drawing()) return;
    opaque_picture_ = true;
    sprite(s, 0, 0, 0, scale, scale);
    opaque_picture_ = false;
}

void Gfx::sprite_stretched(const Sprite& s, double frame, double x, double y, double w, double h, uint32_t blend,
                           double alpha) {
    if (s.width <= 0 || s.height <= 0) return;
    // Stretching ignores the origin: the picture fills the rectangle from (x, y).
    double ox = s.origin_x * w / s.width, oy = s.origin_y * h / s.height;
    sprite(s, frame, x + ox, y + oy, w / s.width, h / s.height, 0, blend, alpha);
}

void Gfx::sprite_moving(const Sprite& s, double frame, double x, double y, double w, double h, double alpha) {
    moving_ = true;
    sprite_stretched(s, frame, x, y, w, h, 0xFFFFFF, alpha);
    moving_ = false;
}

}  // namespace plat
