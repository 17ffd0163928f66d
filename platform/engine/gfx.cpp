#include "platform/engine/gfx.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/engine/assets.h"
#include "platform/engine/png_encode.h"
#include "platform/engine/sprite.h"

namespace plat {
namespace {

constexpr double kPi = 3.14159265358979323846;

SDL_Color to_color(uint32_t c, double a) {
    const double ca = std::clamp(a, 0.0, 1.0);
    return SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                     static_cast<Uint8>(c & 0xFF), static_cast<Uint8>(std::lround(ca * 255))};
}

// A rectangle with its edges moved to the nearest whole pixels, at least `least` pixels each way.
SDL_FRect whole_pixels(double x1, double y1, double x2, double y2, int least) {
    const long l = std::lround(x1), t = std::lround(y1);
    const long r = std::max(l + least, std::lround(x2)), b = std::max(t + least, std::lround(y2));
    return SDL_FRect{static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l), static_cast<float>(b - t)};
}

const char* face_file(Face f) {
    switch (f) {
        case Face::Sans: return "DejaVuSans.ttf";
        case Face::SansBold: return "DejaVuSans-Bold.ttf";
        case Face::Serif: return "DejaVuSerif.ttf";
        case Face::SerifBold: return "DejaVuSerif-Bold.ttf";
        case Face::Mono: return "DejaVuSansMono.ttf";
    }
    return "DejaVuSans.ttf";
}

// The faces are shipped in the asset folder; SDL_ttf opens them through SDL's file streams.
std::string font_path(Face f) { return asset_path(std::string("fonts/") + face_file(f)); }

bool drawing() { return engine().raster; }

void push_band_vertex(std::vector<SDL_Vertex>& v, double x, double y, SDL_Color c) {
    SDL_Vertex vx{};
    vx.position = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
    vx.color = c;
    v.push_back(vx);
}

}  // namespace

Gfx& gfx() {
    static Gfx g;
    return g;
}

// ---------------- back ends ----------------

namespace {
bool start_libraries(std::string& err) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        err = TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    // Every texture made from now on is sampled with linear filtering where it is drawn scaled
    // (turned pictures, the screen copy under a dialog, loaded pictures); copies at their own size
    // are placed at whole pixels, where filtering changes nothing.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    return true;
}
}  // namespace

bool Gfx::init_window(int w, int h, const std::string& title, std::string& err) {
    if (!start_libraries(err)) return false;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        err = SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                   SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        err = SDL_GetError();
        return false;
    }
    resize(w, h);
    return true;
}

bool Gfx::init_headless(int w, int h, std::string& err) {
    if (!start_libraries(err)) return false;
    // BACCARAT_RENDERER names another of SDL's renderers ("opengl", "opengles2") to draw with,
    // through a window that is never shown: the test run draws the same frames the way a phone
    // does. Without it, the software renderer draws onto a picture and no video driver is needed.
    const char* want = SDL_getenv("BACCARAT_RENDERER");
    if (want && *want && std::string(want) != "software") return init_hidden(w, h, want, err);
    headless_surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!headless_surface_) {
        err = SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(headless_surface_);
    if (!renderer_) {
        err = SDL_GetError();
        return false;
    }
    resize(w, h);
    return true;
}

bool Gfx::init_hidden(int w, int h, const std::string& driver, std::string& err) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err = std::string("renderer ") + driver + ": no video: " + SDL_GetError();
        return false;
    }
    hidden_window_ = SDL_CreateWindow("baccarat", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!hidden_window_) {
        err = std::string("renderer ") + driver + ": no window: " + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    renderer_ = SDL_CreateRenderer(hidden_window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    // Another renderer in its place would test something else: refused.
    if (renderer_ && (SDL_GetRendererInfo(renderer_, &info) != 0 || driver != info.name)) {
        err = std::string("renderer ") + driver + " asked for, " + (info.name ? info.name : "?") + " given";
        shutdown();
        return false;
    }
    if (!renderer_) {
        err = std::string("renderer ") + driver + ": " + SDL_GetError();
        shutdown();
        return false;
    }
    resize(w, h);
    return true;
}

void Gfx::shutdown() {
    if (verified_frames_ > 0 && SDL_getenv("BACCARAT_CHECK_PARTIAL_FRAMES"))
        SDL_Log("%lld frames drawn in part matched the whole frame", verified_frames_);
    drop_lists();
    drop_scaled();
    for (auto& kv : text_cache_) SDL_DestroyTexture(kv.second.tex);
    text_cache_.clear();
    wrap_cache_.clear();
    widths_.clear();
    for (auto& kv : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(kv.second));
    fonts_.clear();
    drop_all_sprite_textures();
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (surf_) SDL_DestroyTexture(surf_);
    if (output_) SDL_DestroyTexture(output_);
    canvas_ = surf_ = output_ = nullptr;
    surf_lazy_ = false;
    surf_valid_ = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (headless_surface_) SDL_FreeSurface(headless_surface_);
    headless_surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (hidden_window_) SDL_DestroyWindow(hidden_window_);
    hidden_window_ = nullptr;
    output_ = nullptr;
}

SDL_Texture* Gfx::make_target(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, w),
                                       std::max(1, h));
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void Gfx::resize(int w, int h) {
    if (!renderer_) {
        w_ = out_w_ = w;
        h_ = out_h_ = h;
        port_x_ = 0;
        return;
    }
    if (w == out_w_ && h == out_h_ && canvas_) {
        set_port(0, w);
        return;
    }
    w_ = out_w_ = w;
    h_ = out_h_ = h;
    port_x_ = 0;
    drop_lists();
    if (window_) {
        SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (hidden_window_) {
        // The display is a picture of the renderer's own, the window only holds its context.
        if (output_) SDL_DestroyTexture(output_);
        output_ = make_target(w, h);
        SDL_SetTextureBlendMode(output_, SDL_BLENDMODE_NONE);
    } else {
        // The software renderer draws onto a surface of the window's size: make both anew, freeing
        // every texture of the old renderer first.
        drop_scaled();
        for (auto& kv : text_cache_) SDL_DestroyTexture(kv.second.tex);
        text_cache_.clear();
        drop_all_sprite_textures();
        if (canvas_) SDL_DestroyTexture(canvas_);
        if (surf_) SDL_DestroyTexture(surf_);
        canvas_ = surf_ = nullptr;
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(headless_surface_);
        headless_surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(headless_surface_);
    }
    make_canvas();
}

void Gfx::set_port(int left, int w) {
    if (out_w_ <= 0) return;
    if (w <= 0 || w >= out_w_) {
        left = 0;
        w = out_w_;
    }
    left = std::clamp(left, 0, out_w_ - w);
    if (left == port_x_ && w == w_ && h_ == out_h_ && (canvas_ || !renderer_)) return;
    port_x_ = left;
    w_ = w;
    h_ = out_h_;
    if (!renderer_) return;
    // The canvas (and the screen copy, which has its size) is made anew at the port's size; the
    // pictures and texts made for the renderer stay. The next frame is drawn in full.
    drop_lists();
    make_canvas();
}

// The canvas at the current size, and no screen copy until one is taken (it has the canvas's size).
void Gfx::make_canvas() {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = make_target(w_, h_);
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    if (surf_) SDL_DestroyTexture(surf_);
    surf_ = nullptr;
    surf_valid_ = false;
    surf_lazy_ = false;
}

void Gfx::set_raster_scale(double s) {
    if (s <= 0) s = 1;
    if (std::fabs(s - raster_scale_) < 1e-9) return;
    raster_scale_ = s;
    drop_scaled();
    drop_all_sprite_textures();
}

void Gfx::drop_scaled() {
    for (auto& kv : scaled_) retire_texture(kv.second.tex);
    scaled_.clear();
    for (auto& kv : shapes_) retire_texture(kv.second.tex);
    shapes_.clear();
}

void Gfx::forget_texture(SDL_Texture* t) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (std::get<0>(it->first) == t) {
            retire_texture(it->second.tex);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
// Paints into a texture of its own, then puts the renderer back as it was.
template <class F>
void paint_into(SDL_Renderer* r, SDL_Texture* target, F&& paint, Uint8 clear_alpha = 0) {
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_Rect old_clip;
    SDL_RenderGetClipRect(r, &old_clip);
    const bool had_clip = SDL_RenderIsClipEnabled(r);
    SDL_BlendMode old_blend;
    SDL_GetRenderDrawBlendMode(r, &old_blend);
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, clear_alpha);
    SDL_RenderClear(r);
    paint();
    SDL_SetRenderTarget(r, old);
    if (had_clip) SDL_RenderSetClipRect(r, &old_clip);
    else SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, old_blend);
    SDL_SetRenderDrawColor(r, dr, dg, db, da);
}

}  // namespace

void Gfx::paint_band(SDL_Texture* t, uint8_t r, uint8_t g, uint8_t b) {
    paint_into(renderer_, t, [&] {
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_RenderClear(renderer_);
    });
}

namespace {
// Drops entries of a cache not drawn for a while.
template <class M>
void age_out(M& m, uint64_t now, Gfx& g) {
    for (auto it = m.begin(); it != m.end();) {
        if (now - it->second.used > 120) {
            g.retire_texture(it->second.tex);
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

bool Gfx::make_cached(Scaled& e, bool fresh) {
    // A size is kept from the first frame it is asked for (a picture's first frames are not painted
    // twice), but only on trial: asked for again in a later frame, it stays; not asked for in the
    // frame after it was made (an animated scale), it is let go, so such sizes do not fill the cache.
    if (!fresh && e.on_trial && e.used != frame_tick_) e.on_trial = false;
    e.used = frame_tick_;
    if (e.tex) return false;
    e.on_trial = trials_ = true;
    return true;
}

namespace {
// Lets go of the entries made on trial and not asked for in the frame after their first.
template <class M>
void end_trials(M& m, uint64_t now, Gfx& g) {
    for (auto it = m.begin(); it != m.end();) {
        if (it->second.on_trial && now - it->second.used > 1) {
            g.retire_texture(it->second.tex);
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

SDL_Texture* Gfx::scaled_copy(const Sprite& s, int frame, SDL_Texture* src, int w, int h) {
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 16LL * 1024 * 1024) return nullptr;
    auto [it, fresh] = scaled_.try_emplace(std::make_tuple(static_cast<const void*>(src), w, h), Scaled{nullptr, 0});
    Scaled& e = it->second;
    if (!make_cached(e, fresh)) return e.tex;
    // Made again from its source at this size, so its lines and texts are drawn at the pixels they
    // land on (a scaled copy of the texture would scale the glyphs painted into it). Its texts are
    // recorded once, where the picture was first painted.
    const bool recording = recording_;
    recording_ = false;
    SDL_Texture* made = s.render(frame, w, h);
    recording_ = recording;
    if (made) return e.tex = made;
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

SDL_Texture* Gfx::cached_shape(const std::string& key, int w, int h, const std::function<void()>& paint) {
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 16LL * 1024 * 1024) return nullptr;
    auto [it, fresh] = shapes_.try_emplace(key, Scaled{nullptr, 0});
    Scaled& e = it->second;
    if (!make_cached(e, fresh)) return e.tex;
    // Painted by the software renderer into a picture of its own, then handed to the renderer in
    // use: every renderer shows a shape with the very same edge pixels.
    SDL_Texture* tex = nullptr;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* soft = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    if (soft) {
        const double ox = ox_, oy = oy_, sx = sx_, sy = sy_, px = px_, py = py_;
        ox_ = oy_ = px_ = py_ = 0;
        sx_ = sy_ = 1;
        SDL_Renderer* real = renderer_;
        renderer_ = soft;
        paint_into(soft, nullptr, paint);
        SDL_RenderFlush(soft);
        renderer_ = real;
        ox_ = ox, oy_ = oy, sx_ = sx, sy_ = sy, px_ = px, py_ = py;
        SDL_DestroyRenderer(soft);
        tex = SDL_CreateTextureFromSurface(renderer_, surf);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    if (surf) SDL_FreeSurface(surf);
    return e.tex = tex;
}

void Gfx::blit(SDL_Texture* t, double x, double y, int w, int h) {
    // The renderer places a float rectangle at its whole-pixel part: the same place here.
    const SDL_FRect d{static_cast<float>(static_cast<int>(static_cast<float>(x))),
                      static_cast<float>(static_cast<int>(static_cast<float>(y))), static_cast<float>(w),
                      static_cast<float>(h)};
    put_copy(t, nullptr, d);
}

// ---------------- frame ----------------

void Gfx::begin_frame(bool clear) {
    if (!renderer_ || !drawing()) return;
    records_.clear();
    clip_[0] = clip_[1] = 0;
    clip_[2] = w_;
    clip_[3] = h_;
    if (++frame_tick_ % 60 == 0) {
        age_out(scaled_, frame_tick_, *this);
        age_out(shapes_, frame_tick_, *this);
    }
    if (trials_) {
        end_trials(scaled_, frame_tick_, *this);
        end_trials(shapes_, frame_tick_, *this);
        trials_ = false;
        for (const auto& kv : scaled_) trials_ = trials_ || kv.second.on_trial;
        for (const auto& kv : shapes_) trials_ = trials_ || kv.second.on_trial;
    }
    // A copy not yet made is gone until this frame's room layer ends.
    if (surf_lazy_) {
        surf_lazy_ = false;
        surf_valid_ = false;
    }
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The frame's draws onto the canvas are listed, and drawn where they changed at its end.
    cur_.reset();
    cur_.clear = clear;
    listing_ = true;
}

void Gfx::set_view(const View& v) {
    // Units of the canvas: the port is in canvas units, raster_scale_ pixels each.
    const double k = raster_scale_;
    ox_ = v.x;
    oy_ = v.y;
    sx_ = v.w > 0 ? v.port_w / v.w * k : k;
    sy_ = v.h > 0 ? v.port_h / v.h * k : k;
    px_ = v.port_x * k;
    py_ = v.port_y * k;
    if (renderer_ && drawing()) {
        SDL_Rect clip{static_cast<int>(std::lround(px_)), static_cast<int>(std::lround(py_)),
                      static_cast<int>(std::lround(v.port_w * k)), static_cast<int>(std::lround(v.port_h * k))};
        SDL_RenderSetClipRect(renderer_, &clip);
        if (SDL_GetRenderTarget(renderer_) == canvas_) {
            clip_[0] = clip.x;
            clip_[1] = clip.y;
            clip_[2] = clip.x + clip.w;
            clip_[3] = clip.y + clip.h;
        }
    }
}

void Gfx::end_room_layer() {
    if (!renderer_ || !drawing()) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    cur_.room_end = cur_.cmds.size();
    if (!surf_enabled_) return;
    surf_lazy_ = true;
    surf_valid_ = true;
    copy_from_current_ = true;
}

bool Gfx::materialize_copy() {
    if (!renderer_ || !screen_copy_valid()) return false;
    if (!surf_lazy_) return true;
    // The room layer's draws of its list, in full, into a picture of their own.
    const FrameList& l = copy_from_current_ ? cur_ : prev_;
    SDL_Texture* full = make_target(w_, h_);
    if (!full) return false;
    paint_into(renderer_, full, [&] { run_list(l, 0, l.room_end, nullptr); }, 255);
    retire_texture(surf_);
    surf_ = full;
    surf_lazy_ = false;
    return true;
}

void Gfx::set_gui() {
    ox_ = oy_ = px_ = py_ = 0;
    sx_ = sy_ = 1;
    clip_[0] = clip_[1] = 0;
    clip_[2] = w_;
    clip_[3] = h_;
}

void Gfx::record(DrawRecord::Kind k, const std::string& what, double x1, double y1, double x2, double y2,
                 double alpha, double text_px, int frame, uint32_t color, bool round, double line) {
    if (!recording_) return;
    DrawRecord r;
    // Pictures painted in code draw into their own texture: their texts (and the faces of their
    // plates) are kept apart.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_); target != canvas_) {
        if (painting_.empty()) return;
        int tw = 0, th = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &tw, &th);
        r.kind = k;
        r.what = what;
        r.by = painting_;
        r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
        r.text_px = text_px;
        r.alpha = alpha;
        r.color = color;
        r.round = round;
        r.line = line;
        r.clip_x2 = tw;
        r.clip_y2 = th;
        r.frame = painting_frame_;
        painted_.push_back(std::move(r));
        return;
    }
    r.kind = k;
    r.what = what;
    if (const Instance* i = engine().drawing_instance()) {
        r.by = i->kind_name();
        r.instance = i->id();
    }
    r.gui = engine().drawing_gui();
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.text_px = text_px;
    r.alpha = alpha;
    r.color = color;
    r.round = round;
    r.line = line;
    r.clip_x1 = clip_[0];
    r.clip_y1 = clip_[1];
    r.clip_x2 = clip_[2];
    r.clip_y2 = clip_[3];
    r.frame = frame;
    r.backdrop = backdrop_;
    records_.push_back(std::move(r));
}

void Gfx::draw_overlays() {
    if (!banner_shown) return;
    const int bw = banner_w(), bh = banner_h();
    const double x = w_ / 2.0 - bw / 2.0, y = h_ - bh;
    rect(x, y, x + bw, y + bh, 0x2B2F36, 1);
    if (recording_) record(DrawRecord::Picture, "banner", x, y, x + bw, y + bh, 1);
    rect(x, y, x + bw, y + bh, 0x50565F, 1, true, 1);
    TextStyle st;
    st.face = Face::Sans;
    st.size = std::max(6.0, bh * 0.22);
    st.color = 0x9AA3AE;
    st.halign = HAlign::Center;
    st.valign = VAlign::Middle;
    text(w_ / 2.0, y + bh / 2.0, "Advertisement", st);
}

int Gfx::banner_w() const { return static_cast<int>(std::lround(320.0 * w_ / 360.0)); }
int Gfx::banner_h() const { return static_cast<int>(std::lround(50.0 * w_ / 360.0)); }

void Gfx::end_frame() {
    if (!renderer_ || !drawing()) return;
    if (listing_) flush_frame();
    // Headless, the canvas is the picture (shots read it): nothing to show.
    if (!window_) return;
    if (pillarboxed()) {
        compose_output();
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    if (window_) SDL_RenderPresent(renderer_);
}

void Gfx::compose_output() {
    // Onto the display itself, the renderer put back as it was afterwards.
    paint_into(renderer_, output_, [&] {
        // The bands: the screen's colour in a deeper shade (the felt seen in the dark beyond the table),
        // deepest along the port's edges, as if the port cast a shadow on them.
        auto shade = [this](double f) {
            const auto ch = [&](int s) {
                return static_cast<Uint8>(std::lround(((band_color_ >> s) & 0xFF) * f));
            };
            return SDL_Color{ch(16), ch(8), ch(0), 255};
        };
        const SDL_Color base = shade(0.6), edge = shade(0.2);
        SDL_SetRenderDrawColor(renderer_, base.r, base.g, base.b, 255);
        SDL_RenderClear(renderer_);
        const int right = port_x_ + w_;
        const double reach = std::min<double>(std::max(6, w_ / 40), std::max(port_x_, out_w_ - right));
        auto strip = [&](double from, double to) {
            // From the edge colour at `from` (the port's edge) to the band's colour at `to`.
            std::vector<SDL_Vertex> v;
            push_band_vertex(v, from, 0, edge);
            push_band_vertex(v, to, 0, base);
            push_band_vertex(v, to, out_h_, base);
            push_band_vertex(v, from, out_h_, edge);
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, idx, 6);
        };
        if (port_x_ > 0) strip(port_x_, port_x_ - reach);
        if (right < out_w_) strip(right, right + reach);
        const SDL_Rect dst{port_x_, 0, w_, h_};
        SDL_RenderCopy(renderer_, canvas_, nullptr, &dst);
    });
}

// ---------------- primitives ----------------

void Gfx::apply(double& x, double& y) const {
    x = (x - ox_) * sx_ + px_;
    y = (y - oy_) * sy_ + py_;
}

void Gfx::set_color(uint32_t c, double a) {
    const SDL_Color col = to_color(c, a);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
}

void Gfx::sprite(const Sprite& s, double frame, double x, double y, double xs, double ys, double angle,
                 uint32_t blend, double alpha) {
    if (!renderer_ || !drawing() || alpha <= 0) return;
    const int n = s.frame_count();
    int f = static_cast<int>(std::floor(frame)) % n;
    if (f < 0) f += n;
    SDL_Texture* t = s.texture(f);
    if (!t) return;
    double px = x, py = y;
    apply(px, py);
    const double w = s.width * std::fabs(xs) * sx_, h = s.height * std::fabs(ys) * sy_;
    const double ox = s.origin_x * std::fabs(xs) * sx_, oy = s.origin_y * std::fabs(ys) * sy_;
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
    if (angle == 0 && xs > 0 && ys > 0) {
        // Unrotated and unflipped: a whole-pixel copy of the picture made at this size (the texture
        // itself when it has that size), which the renderer copies without scaling.
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
        SDL_Texture* use = pw == tw && ph == th ? t : scaled_copy(s, f, t, pw, ph);
        if (use) {
            const SDL_Color c = to_color(blend, alpha);
            if (use != t) {
                SDL_BlendMode bm;
                SDL_GetTextureBlendMode(t, &bm);
                SDL_SetTextureBlendMode(use, bm);
            }
            SDL_SetTextureColorMod(use, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(use, c.a);
            blit(use, px - ox, py - oy, pw, ph);
            return;
        }
    }
    SDL_FRect dst{static_cast<float>(px - ox), static_cast<float>(py - oy), static_cast<float>(w),
                  static_cast<float>(h)};
    SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
    const SDL_Color c = to_color(blend, alpha);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    const int flip = (xs < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ys < 0 ? SDL_FLIP_VERTICAL : 0);
    put_copy_ex(t, dst, -angle, centre, flip);
}

void Gfx::background(const Sprite& s, double scale) {
    if (!renderer_ || !drawing()) return;
    SDL_Texture* t = s.texture(0);
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    sprite(s, 0, 0, 0, scale, scale);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void Gfx::sprite_stretched(const Sprite& s, double frame, double x, double y, double w, double h, uint32_t blend,
                           double alpha) {
    if (s.width <= 0 || s.height <= 0) return;
    // Stretching ignores the origin: the picture fills the rectangle from (x, y).
    double ox = s.origin_x * w / s.width, oy = s.origin_y * h / s.height;
    sprite(s, frame, x + ox, y + oy, w / s.width, h / s.height, 0, blend, alpha);
}

void Gfx::rect(double x1, double y1, double x2, double y2, uint32_t color, double alpha, bool outline,
               double thickness) {
    if (!renderer_ || !drawing()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (outline) {
        line(x1, y1 + thickness / 2, x2, y1 + thickness / 2, thickness, color, alpha);
        line(x1, y2 - thickness / 2, x2, y2 - thickness / 2, thickness, color, alpha);
        line(x1 + thickness / 2, y1, x1 + thickness / 2, y2, thickness, color, alpha);
        line(x2 - thickness / 2, y1, x2 - thickness / 2, y2, thickness, color, alpha);
        return;
    }
    apply(x1, y1);
    apply(x2, y2);
    // Its edges at whole pixels: every renderer fills the same pixels.
    const SDL_FRect r = whole_pixels(x1, y1, x2, y2, 0);
    // Thinner than half a pixel: nothing (a renderer may still draw an empty rectangle's edge).
    if (r.w <= 0 || r.h <= 0) return;
    set_color(color, alpha);
    // An opaque fill replaces what is under it: filled without blending, the renderer's fast path.
    const bool opaque = to_color(color, alpha).a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    put_fill(r);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {
void push_vertex(std::vector<SDL_Vertex>& v, double x, double y, SDL_Color c) {
    SDL_Vertex vx{};
    vx.position = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
    vx.color = c;
    v.push_back(vx);
}
}  // namespace

void Gfx::round_rect(double x1, double y1, double x2, double y2, double radius, uint32_t color, double alpha,
                     bool outline, double thickness) {
    if (!renderer_ || !drawing()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (recording_ && (outline || !painting_.empty())) {
        // The face of a plate painted into a picture: where its label must fit; an outline: the
        // frame its texts keep off.
        double ax = x1, ay = y1, bx = x2, by = y2;
        apply(ax, ay);
        apply(bx, by);
        record(outline ? DrawRecord::Frame : DrawRecord::Picture, outline ? "frame" : "face", ax, ay, bx, by, alpha, 0, 0,
               0, false, outline ? thickness * sx_ : 0);
    }
    // Painted once at its size in pixels and copied afterwards (cards, mats and boards are drawn so
    // every frame): the shape is opaque colour with the alpha, so it is painted unblended.
    double l = x1, t = y1, r = x2, b = y2;
    apply(l, t);
    apply(r, b);
    const int pw = static_cast<int>(std::ceil(r - l)), ph = static_cast<int>(std::ceil(b - t));
    char key[160];
    std::snprintf(key, sizeof key, "%d|%d|%.3f|%.3f|%.3f|%.3f|%06x|%d|%d|%.3f", pw, ph, r - l, b - t, radius * sx_,
                  radius * sy_, color & 0xFFFFFF, to_color(0, alpha).a, outline ? 1 : 0, thickness * sx_);
    const double rx = radius * sx_, th = thickness * sx_, sw = r - l, sh = b - t;
    if (sx_ == sy_)
        if (SDL_Texture* tex = cached_shape(key, pw, ph, [&] {
                round_rect_geometry(0, 0, sw, sh, rx, color, alpha, outline, th);
            })) {
            blit(tex, l, t, pw, ph);
            return;
        }
    round_rect_geometry(x1, y1, x2, y2, radius, color, alpha, outline, thickness);
}

namespace {
// The pixels of one row a rounded rectangle covers, by their centres: [from, to). The corner arcs are
// exact circles, so an arc runs on into the straight edge at the very row and column the edge
// takes (chords of a few segments fall short of the circle, and the line of an outline thickens
// where arc and edge meet).
bool row_span(double cy, double x1, double y1, double x2, double y2, double r, int& from, int& to) {
    if (cy < y1 || cy >= y2 || x2 <= x1) return false;
    double e = 0;
    if (cy < y1 + r) e = y1 + r - cy;
    else if (cy > y2 - r) e = cy - (y2 - r);
    const double inset = e > 0 ? r - std::sqrt(std::max(0.0, r * r - e * e)) : 0;
    from = static_cast<int>(std::ceil(x1 + inset - 0.5));
    to = static_cast<int>(std::ceil(x2 - inset - 0.5));
    return to > from;
}
}  // namespace

void Gfx::round_rect_geometry(double x1, double y1, double x2, double y2, double radius, uint32_t color,
                              double alpha, bool outline, double thickness) {
    apply(x1, y1);
    apply(x2, y2);
    const double k = std::min(sx_, sy_);
    const double r = std::clamp(radius * k, 0.0, std::min(x2 - x1, y2 - y1) / 2);
    const double t = thickness * k;
    // The inside an outline leaves clear: its corners' arcs share their centres with the outer ones.
    const double ix1 = x1 + t, iy1 = y1 + t, ix2 = x2 - t, iy2 = y2 - t, ir = std::max(0.0, r - t);
    const SDL_Color col = to_color(color, alpha);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // Runs of rows with the same spans are one rectangle each, at whole pixels.
    std::vector<std::pair<int, int>> open;  // the spans of the run being built
    int run_top = 0;
    auto close_run = [&](int bottom) {
        for (auto [a, b] : open) {
            const int n = static_cast<int>(v.size());
            push_vertex(v, a, run_top, col);
            push_vertex(v, b, run_top, col);
            push_vertex(v, b, bottom, col);
            push_vertex(v, a, bottom, col);
            idx.insert(idx.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
        }
        open.clear();
    };
    const int top = static_cast<int>(std::floor(y1)), bottom = static_cast<int>(std::ceil(y2));
    std::vector<std::pair<int, int>> spans;
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        spans.clear();
        int a = 0, b = 0;
        if (row_span(cy, x1, y1, x2, y2, r, a, b)) {
            int ia = 0, ib = 0;
            if (outline && ix2 > ix1 && iy2 > iy1 && row_span(cy, ix1, iy1, ix2, iy2, ir, ia, ib)) {
                if (ia > a) spans.emplace_back(a, std::min(ia, b));
                if (b > ib) spans.emplace_back(std::max(ib, a), b);
            } else {
                spans.emplace_back(a, b);
            }
        }
        if (spans != open) {
            close_run(y);
            open = spans;
            run_top = y;
        }
    }
    close_run(bottom);
    if (!idx.empty())
        put_geometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Gfx::gradient_rect(double x1, double y1, double x2, double y2, uint32_t top, uint32_t bottom, double alpha,
                        double radius) {
    if (!renderer_ || !drawing()) return;
    apply(x1, y1);
    apply(x2, y2);
    const SDL_Color a = to_color(top, alpha), b = to_color(bottom, alpha);
    const double rr = std::clamp(radius * sx_, 0.0, std::min(x2 - x1, y2 - y1) / 2);
    // The colour at a height: a straight mix of the two (exact inside every triangle, as the colour
    // is linear in y).
    auto at = [&](double y, double t, double bt) {
        const double k = bt > t ? std::clamp((y - t) / (bt - t), 0.0, 1.0) : 0;
        auto m = [k](Uint8 p, Uint8 q) { return static_cast<Uint8>(std::lround(p + (q - p) * k)); };
        return SDL_Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
    };
    auto geometry = [&](double l, double t, double r, double bt) {
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        if (rr <= 0) {
            push_vertex(v, l, t, a);
            push_vertex(v, r, t, a);
            push_vertex(v, r, bt, b);
            push_vertex(v, l, bt, b);
            idx = {0, 1, 2, 0, 2, 3};
        } else {
            // A fan from the middle over the rounded outline, corner arcs of 8 segments each.
            push_vertex(v, (l + r) / 2, (t + bt) / 2, at((t + bt) / 2, t, bt));
            const double cx[4] = {r - rr, l + rr, l + rr, r - rr}, cy[4] = {t + rr, t + rr, bt - rr, bt - rr};
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i <= 8; ++i) {
                    const double ang = (c * 90 + i * 90.0 / 8) * kPi / 180;
                    const double px = cx[c] + std::cos(ang) * rr, py = cy[c] - std::sin(ang) * rr;
                    push_vertex(v, px, py, at(py, t, bt));
                }
            const int n = static_cast<int>(v.size()) - 1;
            for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
        }
        put_geometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    };
    // Painted once at its size in pixels (bars and panels drawn every frame), then copied.
    if (x2 > x1 && y2 > y1) {
        const double sw = x2 - x1, sh = y2 - y1;
        const int pw = static_cast<int>(std::ceil(sw)), ph = static_cast<int>(std::ceil(sh));
        char key[160];
        std::snprintf(key, sizeof key, "g|%d|%d|%.3f|%.3f|%06x|%06x|%d|%.3f", pw, ph, sw, sh, top & 0xFFFFFF,
                      bottom & 0xFFFFFF, a.a, rr);
        if (SDL_Texture* tex = cached_shape(key, pw, ph, [&] { geometry(0, 0, sw, sh); })) {
            blit(tex, x1, y1, pw, ph);
            return;
        }
    }
    geometry(x1, y1, x2, y2);
}

void Gfx::line(double x1, double y1, double x2, double y2, double width, uint32_t color, double alpha) {
    if (!renderer_ || !drawing()) return;
    apply(x1, y1);
    apply(x2, y2);
    const double w = std::max(1.0, width * sx_);
    double dx = x2 - x1, dy = y2 - y1;
    const double len = std::hypot(dx, dy);
    if (len < 1e-9) return;
    const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
    const SDL_Color c = to_color(color, alpha);
    if (dx == 0 || dy == 0) {
        // Along a pixel row or column: a rectangle at whole pixels, at least a pixel thick.
        set_color(color, alpha);
        put_fill(whole_pixels(std::min(x1, x2) - std::fabs(nx), std::min(y1, y2) - std::fabs(ny),
                              std::max(x1, x2) + std::fabs(nx), std::max(y1, y2) + std::fabs(ny), 1));
        return;
    }
    std::vector<SDL_Vertex> v;
    push_vertex(v, x1 + nx, y1 + ny, c);
    push_vertex(v, x2 + nx, y2 + ny, c);
    push_vertex(v, x2 - nx, y2 - ny, c);
    push_vertex(v, x1 - nx, y1 - ny, c);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    put_geometry(v.data(), 4, idx, 6);
}

void Gfx::circle(double x, double y, double r, uint32_t color, double alpha, double ring) {
    if (!renderer_ || !drawing() || r <= 0) return;
    double cx = x, cy = y;
    apply(cx, cy);
    const double pr = r * sx_;
    const int seg = std::clamp(static_cast<int>(pr * 1.5), 16, 96);
    const SDL_Color c = to_color(color, alpha);
    const bool disc = ring <= 0 || ring >= r;
    const double ir = disc ? 0 : (r - ring) * sx_;
    // A disc is a face (a chip's label must fit it) and covers what it is drawn over.
    if (recording_ && disc)
        record(DrawRecord::Picture, SDL_GetRenderTarget(renderer_) != canvas_ ? "face" : "disc", cx - pr, cy - pr,
               cx + pr, cy + pr, alpha, 0, 0, color & 0xFFFFFF, true);
    // Painted once for its size, colour and quarter-pixel place, then copied (a scoreboard draws
    // dozens of the same circle).
    if (sx_ == sy_ && pr < 512) {
        const double left = cx - pr - 1, top = cy - pr - 1;
        double ix = std::floor(left), iy = std::floor(top);
        long qx = std::lround((left - ix) * 4), qy = std::lround((top - iy) * 4);
        if (qx == 4) ix += 1, qx = 0;
        if (qy == 4) iy += 1, qy = 0;
        const int size = static_cast<int>(std::ceil(2 * pr)) + 3;
        char key[128];
        std::snprintf(key, sizeof key, "c|%.3f|%.3f|%06x|%d|%ld|%ld", pr, ir, color & 0xFFFFFF, c.a, qx, qy);
        const double ccx = pr + 1 + qx / 4.0, ccy = pr + 1 + qy / 4.0;
        if (SDL_Texture* tex = cached_shape(key, size, size, [&] { circle_geometry(ccx, ccy, pr, ir, seg, c, disc); })) {
            blit(tex, ix, iy, size, size);
            return;
        }
    }
    circle_geometry(cx, cy, pr, ir, seg, c, disc);
}

void Gfx::circle_geometry(double cx, double cy, double pr, double ir, int seg, const SDL_Color& c, bool disc) {
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    if (disc) {
        push_vertex(v, cx, cy, c);
        for (int i = 0; i < seg; ++i) {
            const double a = 2 * kPi * i / seg;
            push_vertex(v, cx + std::cos(a) * pr, cy + std::sin(a) * pr, c);
            idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % seg});
        }
    } else {
        for (int i = 0; i < seg; ++i) {
            const double a = 2 * kPi * i / seg;
            push_vertex(v, cx + std::cos(a) * pr, cy + std::sin(a) * pr, c);
            push_vertex(v, cx + std::cos(a) * ir, cy + std::sin(a) * ir, c);
            const int p = 2 * i, q = 2 * ((i + 1) % seg);
            idx.insert(idx.end(), {p, p + 1, q, q, p + 1, q + 1});
        }
    }
    put_geometry(v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Gfx::triangle(double x1, double y1, double x2, double y2, double x3, double y3, uint32_t color, double alpha) {
    if (!renderer_ || !drawing()) return;
    apply(x1, y1);
    apply(x2, y2);
    apply(x3, y3);
    const SDL_Color c = to_color(color, alpha);
    std::vector<SDL_Vertex> v;
    push_vertex(v, x1, y1, c);
    push_vertex(v, x2, y2, c);
    push_vertex(v, x3, y3, c);
    put_geometry(v.data(), 3, nullptr, 0);
}

// ---------------- text ----------------

void* Gfx::font(Face f, int px) {
    px = std::clamp(px, 1, 512);
    const uint64_t key = static_cast<uint64_t>(f) << 32 | static_cast<uint64_t>(px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(font_path(f).c_str(), px) : nullptr;
    fonts_[key] = font;
    return font;
}

SDL_Texture* Gfx::text_texture(const std::string& s, const TextStyle& st, int& w, int& h, double& unit_scale) {
    unit_scale = sx_;
    const int px = static_cast<int>(std::lround(st.size * 4.0 / 3.0 * st.scale * sx_));
    TTF_Font* f = static_cast<TTF_Font*>(font(st.face, px));
    if (!f || s.empty()) return nullptr;
    char head[48];
    std::snprintf(head, sizeof head, "%d|%d|%06x|", static_cast<int>(st.face), px, st.color & 0xFFFFFF);
    std::string key = head + s;
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) {
        it->second.used = ++text_tick_;
        w = it->second.w;
        h = it->second.h;
        return it->second.tex;
    }
    if (text_cache_.size() > 600) {
        // Drop the older half.
        std::vector<std::pair<uint64_t, std::string>> by_age;
        for (auto& kv : text_cache_) by_age.emplace_back(kv.second.used, kv.first);
        std::sort(by_age.begin(), by_age.end());
        for (size_t i = 0; i < by_age.size() / 2; ++i) {
            retire_texture(text_cache_[by_age[i].second].tex);
            text_cache_.erase(by_age[i].second);
        }
    }
    // The colour is baked in: the copy then needs no colour modulation.
    const SDL_Color ink = to_color(st.color, 1);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), ink);
    if (!surf) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surf);
    w = surf->w;
    h = surf->h;
    SDL_FreeSurface(surf);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    text_cache_[key] = CachedText{t, w, h, ++text_tick_};
    return t;
}

double Gfx::text_width(const std::string& s, const TextStyle& st) {
    // Measured at the room's raster scale, so room layouts do not depend on where they are drawn.
    const double k = space_scale();
    const int px = static_cast<int>(std::lround(st.size * 4.0 / 3.0 * st.scale * k));
    // Known widths are found by face and size (as font() opens them) without opening the font.
    const uint64_t key = static_cast<uint64_t>(st.face) << 32 | static_cast<uint64_t>(std::clamp(px, 1, 512));
    std::unordered_map<std::string, int>& known = widths_[key];
    if (auto it = known.find(s); it != known.end()) return it->second / k;
    TTF_Font* f = static_cast<TTF_Font*>(font(st.face, px));
    if (!f) return static_cast<double>(s.size()) * st.size * 0.75 * st.scale;
    // Texts that change (money, counts) would pile up: start afresh now and then.
    if (known.size() >= 1024) known.clear();
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    known.emplace(s, w);
    return w / k;
}

double Gfx::text_height(const std::string& s, const TextStyle& st) {
    const double k = space_scale();
    const int px = static_cast<int>(std::lround(st.size * 4.0 / 3.0 * st.scale * k));
    TTF_Font* f = static_cast<TTF_Font*>(font(st.face, px));
    if (!f) return st.size * 4.0 / 3.0 * st.scale;
    return TTF_FontHeight(f) / k;
}

std::vector<std::string> Gfx::wrap(const std::string& s, double width, const TextStyle& st) {
    // One line, not wrapped: itself.
    if (width <= 0 && s.find('\n') == std::string::npos) return {s};
    // Paragraphs drawn every frame are wrapped once.
    const std::string key = std::to_string(static_cast<int>(st.face)) + "|" + std::to_string(st.size * st.scale) +
                            "|" + std::to_string(width) + "|" + std::to_string(space_scale()) + "|" + s;
    if (auto it = wrap_cache_.find(key); it != wrap_cache_.end()) return it->second;
    if (wrap_cache_.size() > 256) wrap_cache_.clear();
    std::vector<std::string> lines;
    std::istringstream paragraphs(s);
    std::string para;
    while (std::getline(paragraphs, para, '\n')) {
        // Words keep the run of spaces before them (padded columns stay aligned); a break drops it.
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            const size_t word_at = para.find_first_not_of(' ', i);
            if (word_at == std::string::npos) {
                line += para.substr(i);
                break;
            }
            const size_t word_end = std::min(para.find(' ', word_at), para.size());
            const std::string gap = para.substr(i, word_at - i), word = para.substr(word_at, word_end - word_at);
            const std::string candidate = line + gap + word;
            if (!line.empty() && width > 0 && text_width(candidate, st) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = word_end;
        }
        lines.push_back(line);
    }
    if (lines.empty()) lines.emplace_back();
    wrap_cache_[key] = lines;
    return lines;
}

void Gfx::text(double x, double y, const std::string& s, const TextStyle& st) {
    text_ext(x, y, s, -1, -1, st);
}

void Gfx::text_ext(double x, double y, const std::string& s, double sep, double width, const TextStyle& st) {
    if (!renderer_ || !drawing() || s.empty() || st.alpha <= 0) return;
    const std::vector<std::string> lines = wrap(s, width, st);
    const double line_h = sep > 0 ? sep : text_height("Ag", st);
    const double block_h = line_h * static_cast<double>(lines.size() - 1) + text_height("Ag", st);
    double top = y;
    if (st.valign == VAlign::Middle) top = y - block_h / 2;
    if (st.valign == VAlign::Bottom) top = y - block_h;
    for (size_t i = 0; i < lines.size(); ++i) {
        int tw = 0, th = 0;
        double us = 1;
        SDL_Texture* t = text_texture(lines[i], st, tw, th, us);
        if (!t) continue;
        double px = x, py = top + line_h * static_cast<double>(i);
        apply(px, py);
        if (st.halign == HAlign::Center) px -= tw / 2.0;
        if (st.halign == HAlign::Right) px -= tw;
        SDL_SetTextureAlphaMod(t, to_color(0, st.alpha).a);
        // At whole pixels: the glyphs are copied as rasterised, never resampled.
        blit(t, px, py, tw, th);
        if (recording_)
            record(DrawRecord::Text, lines[i], px, py, px + tw, py + th, st.alpha, st.size * 4.0 / 3.0 * st.scale * sx_,
                   0, st.color & 0xFFFFFF);
    }
}

// ---------------- screen copy and PNG ----------------

void Gfx::screen_copy_enable(bool on) {
    surf_enabled_ = on;
    if (!on) {
        surf_valid_ = false;
        surf_lazy_ = false;
    }
}

void Gfx::screen_copy_lose() {
    retire_texture(surf_);
    surf_ = nullptr;
    surf_valid_ = false;
    surf_lazy_ = false;
}

void Gfx::screen_copy_draw(double x, double y, double w, double h, double alpha) {
    if (!renderer_ || !drawing() || !materialize_copy()) return;
    double x2 = x + w, y2 = y + h;
    apply(x, y);
    apply(x2, y2);
    SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x2 - x), static_cast<float>(y2 - y)};
    SDL_SetTextureAlphaMod(surf_, to_color(0, alpha).a);
    // At its own size it is copied at whole pixels, as every renderer then shows it unchanged.
    if (std::lround(dst.w) == w_ && std::lround(dst.h) == h_) blit(surf_, x, y, w_, h_);
    else put_copy(surf_, nullptr, dst);
    if (recording_) record(DrawRecord::Picture, "screen copy", x, y, x2, y2, alpha);
}

namespace {
SDL_Surface* read_target(SDL_Renderer* r, SDL_Texture* target, SDL_Rect rect) {
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    SDL_SetRenderTarget(r, old);
    return s;
}
}  // namespace

std::unique_ptr<Sprite> Gfx::screen_copy_picture() {
    if (!renderer_ || !materialize_copy()) return nullptr;
    SDL_Surface* s = read_target(renderer_, surf_, SDL_Rect{0, 0, w_, h_});
    if (!s) return nullptr;
    auto sp = std::make_unique<Sprite>();
    sp->name = "screen copy";
    sp->width = w_ / raster_scale_;
    sp->height = h_ / raster_scale_;
    sp->surface = std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
    return sp;
}

bool Gfx::screen_copy_save_png(const std::string& path, double x, double y, double w, double h) {
    std::string png;
    if (!screen_copy_encode_png(x, y, w, h, png)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

bool Gfx::screen_copy_encode_png(double x, double y, double w, double h, std::string& out) {
    out.clear();
    if (auto encode = screen_copy_png_later(x, y, w, h)) out = encode();
    return !out.empty();
}

std::function<std::string()> Gfx::screen_copy_png_later(double x, double y, double w, double h) {
    if (!renderer_ || !materialize_copy()) return nullptr;
    const double k = raster_scale_;
    SDL_Rect r{static_cast<int>(std::lround(x * k)), static_cast<int>(std::lround(y * k)),
               static_cast<int>(std::lround(w * k)), static_cast<int>(std::lround(h * k))};
    SDL_Rect all{0, 0, w_, h_};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&r, &all, &clipped)) return nullptr;
    SDL_Surface* s = read_target(renderer_, surf_, clipped);
    if (!s) return nullptr;
    // The surface is plain memory once read: it may be encoded and freed on another thread.
    std::shared_ptr<SDL_Surface> px(s, SDL_FreeSurface);
    return [px] {
        // read_target gives 0xAARRGGBB pixels.
        std::string out;
        if (!encode_png_rgba(static_cast<const uint32_t*>(px->pixels), px->w, px->h, px->pitch, out)) out.clear();
        return out;
    };
}

bool Gfx::frame_pixel(int x, int y, uint32_t& rgb) {
    if (!renderer_ || x < 0 || y < 0 || x >= w_ || y >= h_) return false;
    SDL_Surface* s = read_target(renderer_, canvas_, SDL_Rect{x, y, 1, 1});
    if (!s) return false;
    rgb = *static_cast<const uint32_t*>(s->pixels) & 0xFFFFFF;
    SDL_FreeSurface(s);
    return true;
}

namespace {
bool surface_rgb(SDL_Surface* s, int& w, int& h, std::vector<uint32_t>& rgb) {
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!c) return false;
    w = c->w;
    h = c->h;
    rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < w; ++x) rgb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = row[x] & 0xFFFFFF;
    }
    SDL_FreeSurface(c);
    return true;
}
}  // namespace

// The whole frame as the display shows it: the canvas, placed in its port when there is one.
SDL_Surface* Gfx::read_whole_frame() {
    if (!pillarboxed()) return read_target(renderer_, canvas_, SDL_Rect{0, 0, w_, h_});
    compose_output();
    return read_target(renderer_, output_, SDL_Rect{0, 0, out_w_, out_h_});
}

bool Gfx::frame_pixels(int& w, int& h, std::vector<uint32_t>& rgb) {
    if (!renderer_) return false;
    SDL_Surface* s = read_whole_frame();
    const bool ok = surface_rgb(s, w, h, rgb);
    if (s) SDL_FreeSurface(s);
    return ok;
}

bool Gfx::png_pixels(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgb) {
    SDL_Surface* s = IMG_Load(path.c_str());
    const bool ok = surface_rgb(s, w, h, rgb);
    if (s) SDL_FreeSurface(s);
    return ok;
}

bool Gfx::save_frame_png(const std::string& path) {
    if (!renderer_) return false;
    SDL_Surface* s = read_whole_frame();
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace plat
