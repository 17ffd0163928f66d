// The screen copy (the room layer of the last frame, made when asked for), the pixels of the last
// frame as shown, and PNG files in and out.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/engine/gfx.h"
#include "platform/engine/gfx_internal.h"
#include "platform/engine/png_encode.h"
#include "platform/engine/sprite.h"

namespace plat {

bool Gfx::materialize_copy() {
    if (!renderer_ || !screen_copy_valid()) return false;
    if (!surf_lazy_) return true;
    // The room layer's draws of its list, in full, into a picture of their own.
    // The copy made before goes first (at once unless a frame list still draws it): one copy at a
    // time, not two.
    const DrawList& l = copy_list();
    retire_texture(surf_);
    surf_ = make_target(w_, h_);
    if (!surf_) return false;
    paint_into(renderer_, surf_, [&] { run_list(l, 0, l.room_end, nullptr); }, 255);
    surf_lazy_ = false;
    return true;
}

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
    if (!renderer_ || !screen_copy_valid()) return nullptr;
    bool made = false;
    SDL_Texture* t = full_screen_texture(made);
    if (!t) return nullptr;
    if (made) ++copy_textures_made_;
    // Every pixel of it is drawn below (the spare's old ones too).
    lent_copy_ = t;
    std::vector<PixelBox> over;
    if (surf_lazy_ && !copy_from_current_ && frames_.over_room(over)) {
        // The canvas shows the last frame as listed: it is the room layer but where the GUI layer
        // lay over it, and only there is the room layer drawn again. Drawing the whole room layer
        // (and reading it back and sending it up again) cost 50 to 80 ms at 1440 x 3200.
        paint_into(
            renderer_, t,
            [&] {
                SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
                const DrawList& l = frames_.last();
                copy_redrawn_px_ = draw_regions(l, 0, l.room_end, &over, true);
            },
            255, false);
    } else if (surf_lazy_) {
        const DrawList& l = copy_list();
        paint_into(renderer_, t, [&] { run_list(l, 0, l.room_end, nullptr); }, 255);
        copy_redrawn_px_ = static_cast<long long>(w_) * h_;
    } else {
        // Made already: copied as it is.
        SDL_SetTextureBlendMode(surf_, SDL_BLENDMODE_NONE);
        paint_into(renderer_, t, [&] { SDL_RenderCopy(renderer_, surf_, nullptr, nullptr); }, 255, false);
        SDL_SetTextureBlendMode(surf_, SDL_BLENDMODE_BLEND);
        copy_redrawn_px_ = 0;
    }
    // The copy is opaque: drawn (under a menu or dialog, every frame) it replaces the pixels under
    // it without blending, and the frame list draws nothing that lies under it (see run_list).
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return Sprite::holding("screen copy", t, w_ / raster_scale_, h_ / raster_scale_);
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

SDL_Surface* Gfx::read_copy_part(const SDL_Rect& part) {
    if (!surf_lazy_) return read_target(renderer_, surf_, part);
    // The copy is not made yet: only the part read is painted, into a picture of its size, through
    // a viewport that moves the part to its corner. Making and painting the whole copy to read a
    // strip of it cost a full-screen picture and redraw in the frame (about 20 ms at phone sizes).
    SDL_Texture* t = make_target(part.w, part.h);
    if (!t) return nullptr;
    const DrawList& l = copy_list();
    paint_into(
        renderer_, t,
        [&] {
            const SDL_Rect moved{-part.x, -part.y, w_, h_};
            SDL_RenderSetViewport(renderer_, &moved);
            const PixelBox region{part.x, part.y, part.x + part.w, part.y + part.h};
            run_list(l, 0, l.room_end, &region);
            SDL_RenderSetViewport(renderer_, nullptr);
        },
        255);
    SDL_Surface* s = read_target(renderer_, t, SDL_Rect{0, 0, part.w, part.h});
    retire_texture(t);
    return s;
}

namespace {
// Regions' pixels read and not yet encoded (each a full-size 32-bit copy of its region).
std::atomic<size_t> g_copy_pixels_held{0};

std::string encode_read_pixels(const SDL_Surface& px) {
    // read_target gives 0xAARRGGBB pixels.
    std::string out;
    if (!encode_png_rgba(static_cast<const uint32_t*>(px.pixels), px.w, px.h, px.pitch, out)) out.clear();
    return out;
}

// Encodes read regions in the order they were read, as soon as they are read, on a thread of its
// own: a region's raw pixels are let go once its PNG bytes are made, and only those (a small part
// of the pixels' size) wait for the storage's writer, however far behind the writer falls.
class CopyEncoder {
public:
    ~CopyEncoder() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // after the queued regions are encoded
    }

    // The bytes to come, or an invalid future when no thread could be started.
    std::shared_future<std::string> add(std::shared_ptr<SDL_Surface> px) {
        auto done = std::make_shared<std::promise<std::string>>();
        std::shared_future<std::string> bytes = done->get_future().share();
        std::lock_guard<std::mutex> l(m_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return {};
            }
        }
        queue_.push_back({std::move(px), std::move(done)});
        wake_.notify_all();
        return bytes;
    }

    void wait_idle() {
        std::unique_lock<std::mutex> l(m_);
        idle_.wait(l, [&] { return queue_.empty() && !busy_; });
    }

private:
    struct Item {
        std::shared_ptr<SDL_Surface> px;
        std::shared_ptr<std::promise<std::string>> done;
    };

    void run() {
        const ThreadStateRelease release;  // last out, after the lock
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            wake_.wait(l, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopped, nothing left
            Item it = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            l.unlock();
            std::string bytes = encode_read_pixels(*it.px);
            it.px.reset();  // the pixels go before the bytes are handed on
            it.done->set_value(std::move(bytes));
            l.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<Item> queue_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

CopyEncoder& copy_encoder() {
    static CopyEncoder e;
    return e;
}
}  // namespace

size_t Gfx::copy_pixels_held() { return g_copy_pixels_held.load(); }

void Gfx::wait_copy_encodes() { copy_encoder().wait_idle(); }

std::function<std::string()> Gfx::screen_copy_png_later(double x, double y, double w, double h) {
    if (!renderer_ || !screen_copy_valid()) return nullptr;
    const double k = raster_scale_;
    SDL_Rect r{static_cast<int>(std::lround(x * k)), static_cast<int>(std::lround(y * k)),
               static_cast<int>(std::lround(w * k)), static_cast<int>(std::lround(h * k))};
    SDL_Rect all{0, 0, w_, h_};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&r, &all, &clipped)) return nullptr;
    SDL_Surface* s = read_copy_part(clipped);
    if (!s) return nullptr;
    // The surface is plain memory once read: it may be encoded and freed on another thread.
    ++g_copy_pixels_held;
    std::shared_ptr<SDL_Surface> px(s, [](SDL_Surface* p) {
        SDL_FreeSurface(p);
        --g_copy_pixels_held;
    });
    if (std::shared_future<std::string> bytes = copy_encoder().add(px); bytes.valid())
        return [bytes] { return bytes.get(); };
    return [px] { return encode_read_pixels(*px); };  // no encoding thread: encoded when called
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
    // The software renderer's display is no picture of the display's size (see
    // make_software_renderer): the frame is composed in one made for this reading.
    const bool made = !window_ && !output_;
    if (made) output_ = make_target(out_w_, out_h_);
    compose_output();
    SDL_Surface* s = read_target(renderer_, output_, SDL_Rect{0, 0, out_w_, out_h_});
    if (made) {
        SDL_DestroyTexture(output_);
        output_ = nullptr;
    }
    return s;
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
