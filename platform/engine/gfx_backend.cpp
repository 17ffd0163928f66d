// Gfx's back ends and frame: the window, the headless picture and the hidden renderer, the canvas and
// its port, the frame's layers and views, and the display's picture (the bands around a port).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/gfx_internal.h"
#include "platform/engine/sprite.h"

namespace plat {

Gfx& gfx() {
    static Gfx g;
    return g;
}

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

// The software renderer of a headless run. Every frame is drawn into the canvas, a picture of its
// own, and read from there; the renderer's own surface is drawn onto by nothing (a pillarboxed
// frame is composed in a picture made for its reading, see read_whole_frame), so it is one pixel,
// not a second display of memory.
bool Gfx::make_software_renderer() {
    if (headless_surface_) SDL_FreeSurface(headless_surface_);
    headless_surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = headless_surface_ ? SDL_CreateSoftwareRenderer(headless_surface_) : nullptr;
    return renderer_ != nullptr;
}

bool Gfx::init_headless(int w, int h, std::string& err) {
    if (!start_libraries(err)) return false;
    // BACCARAT_RENDERER names another of SDL's renderers ("opengl", "opengles2") to draw with,
    // through a window that is never shown: the test run draws the same frames the way a phone
    // does. Without it, the software renderer draws onto a picture and no video driver is needed.
    const char* want = SDL_getenv("BACCARAT_RENDERER");
    if (want && *want && std::string(want) != "software") return init_hidden(w, h, want, err);
    if (!make_software_renderer()) {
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
    forget_foresight();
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
    w = std::max(1, w), h = std::max(1, h);
    SDL_Texture* t = nullptr;
    size_t size = 0;
    void* block = largest_allocation_during(
        [&] { t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h); }, size);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (software_ && block) find_own_pixels(t, static_cast<uint8_t*>(block), size, w, h);
    return t;
}

void Gfx::find_own_pixels(SDL_Texture* t, uint8_t* block, size_t size, int w, int h) {
    // The library gives a surface's pixels the alignment its vector loops want, just past the
    // address of its allocation, w * 4 bytes a row. Found there, and checked by a pixel written
    // through the renderer at either end, they are the texture's user data.
    const size_t align = SDL_SIMDGetAlignment();
    uintptr_t at = reinterpret_cast<uintptr_t>(block) + sizeof(void*);
    at += align - at % align;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (at + bytes > reinterpret_cast<uintptr_t>(block) + size) return;
    auto* px = reinterpret_cast<uint32_t*>(at);
    const size_t last = static_cast<size_t>(w) * static_cast<size_t>(h) - 1;
    const uint32_t marks[2] = {0x01234567, 0x89ABCDEF}, zero = 0;
    const SDL_Rect first{0, 0, 1, 1}, end{w - 1, h - 1, 1, 1};
    const bool found = SDL_UpdateTexture(t, &first, &marks[0], 4) == 0 && px[0] == marks[0] &&
                       SDL_UpdateTexture(t, &end, &marks[1], 4) == 0 && px[last] == marks[1];
    // (A fresh texture holds zeros.)
    SDL_UpdateTexture(t, &first, &zero, 4);
    SDL_UpdateTexture(t, &end, &zero, 4);
    if (found) SDL_SetTextureUserData(t, px);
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
        make_software_renderer();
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
    // Its textures are memory of the library's allocation: the worker maps it for large pictures.
    map_pixels_ahead(software_);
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
    // What the screens drew was at the old scale.
    forget_foresight();
    drop_scaled();
    drop_all_sprite_textures();
}

void Gfx::begin_frame(bool clear) {
    if (!renderer_ || !drawing()) return;
    records_.clear();
    painted_px_ = 0;
    clip_[0] = clip_[1] = 0;
    clip_[2] = w_;
    clip_[3] = h_;
    if (++frame_tick_ % 60 == 0) {
        age_out_scaled();
        age_out(shapes_, frame_tick_, *this);
    }
    if (trials_) {
        end_trials(scaled_, frame_tick_, *this);
        end_trials(shapes_, frame_tick_, *this);
        trials_ = false;
        for (const auto& kv : scaled_) trials_ = trials_ || kv.second.on_trial;
        for (const auto& kv : shapes_) trials_ = trials_ || kv.second.on_trial;
    }
    // The pictures of a screen left behind are let go once the new screen has drawn its first
    // frame: every size kept, and every picture's own texture, not asked for since it came (a
    // screen come back to makes them again).
    const bool new_screen = engine().screen_name() != screen_seen_;
    if (new_screen) {
        screen_seen_ = engine().screen_name();
        screen_since_ = frame_tick_;
        left_behind_ = true;
        made_in_first_ = 0;
    } else if (frame_tick_ == screen_since_ + 1) {
        drop_left_behind(false);
        drop_untaken_ahead();
    }
    follow_foresight(new_screen);
    // A copy not yet made is gone until this frame's room layer ends.
    if (surf_lazy_) {
        surf_lazy_ = false;
        surf_valid_ = false;
    }
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The frame's draws onto the canvas are listed, and drawn where they changed at its end.
    frames_.begin(w_, h_, clear);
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
    cull_ = v.cull;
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
    frames_.end_room_layer();
    if (!surf_enabled_) return;
    // A copy made from an earlier frame is drawn no more (only the frame lists that drew it keep it
    // until they go): the next one is made from this frame's list when asked for.
    retire_texture(surf_);
    surf_ = nullptr;
    surf_lazy_ = true;
    surf_valid_ = true;
    copy_from_current_ = true;
}

void Gfx::set_gui() {
    cull_ = false;
    ox_ = oy_ = px_ = py_ = 0;
    sx_ = sy_ = 1;
    clip_[0] = clip_[1] = 0;
    clip_[2] = w_;
    clip_[3] = h_;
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
    if (frames_.listing()) flush_frame();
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
            push_vertex(v, from, 0, edge);
            push_vertex(v, to, 0, base);
            push_vertex(v, to, out_h_, base);
            push_vertex(v, from, out_h_, edge);
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, idx, 6);
        };
        if (port_x_ > 0) strip(port_x_, port_x_ - reach);
        if (right < out_w_) strip(right, right + reach);
        const SDL_Rect dst{port_x_, 0, w_, h_};
        SDL_RenderCopy(renderer_, canvas_, nullptr, &dst);
    });
}

void Gfx::apply(double& x, double& y) const {
    x = (x - ox_) * sx_ + px_;
    y = (y - oy_) * sy_ + py_;
}

void Gfx::set_color(uint32_t c, double a) {
    const SDL_Color col = to_color(c, a);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
}

}  // namespace plat
