// Gfx's foresight: each screen's pictures remembered as it makes them, and made ahead of the screen
// when a leave path starts towards it (see Gfx::foresee).
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/gfx_internal.h"
#include "platform/engine/sprite.h"

namespace plat {
namespace {

// A screen's lists stop growing here: texts that change (money, counts) would pile up.
constexpr size_t kMostPictures = 400, kMostTexts = 200;
// The texts a screen makes in its first frames are its own; later ones come and go with what it
// shows, and the text cache keeps the recent ones.
constexpr uint64_t kFirstFrames = 10;
// The frames a foreseen screen may take to come before what was made for it is let go.
constexpr uint64_t kForesightFrames = 120;

// What a screen's memory knows a picture or text made at a size by.
std::string memory_key(bool text, int frame, int w, int h, uint32_t color, const std::string& name) {
    return std::string(text ? "t|" : "p|") + std::to_string(frame) + "|" + std::to_string(w) + "|" + std::to_string(h) +
           "|" + std::to_string(color) + "|" + name;
}

}  // namespace

void Gfx::remember(Made m, bool named) {
    // Made ahead for another screen: not this one's (but what this one named ahead is).
    if (preparing_ && !named) return;
    const std::string& screen = remember_as_.empty() ? engine().screen_name() : remember_as_;
    if (screen.empty()) return;
    ScreenMemory& mem = memory_[screen];
    std::vector<Made>& list = m.text ? mem.texts : mem.pictures;
    if (list.size() >= (m.text ? kMostTexts : kMostPictures)) return;
    if (!mem.keys.insert(memory_key(m.text, m.frame, m.w, m.h, m.color, m.name)).second) return;
    list.push_back(std::move(m));
}

void Gfx::remember_as(const std::string& screen) { remember_as_ = screen; }

void Gfx::remember_picture(const Sprite& s, int frame, int w, int h) {
    // Only a picture found by its name can be made again from its source.
    if ((s.svg_files.empty() && !s.painter) || sprite_find(s.name) != &s) return;
    remember({false, s.name, frame, w, h, 0});
}

void Gfx::remember_text(Face face, int px, uint32_t color, const std::string& s) {
    if (remember_as_.empty() && frame_tick_ - screen_since_ >= kFirstFrames) return;
    remember({true, s, static_cast<int>(face), px, 0, color & 0xFFFFFF});
}

bool Gfx::ready(const Made& m) {
    if (m.text) return text_cache_.count(text_key(static_cast<Face>(m.frame), m.w, m.color, m.name)) != 0;
    const Sprite* s = sprite_find(m.name);
    if (!s || m.frame >= s->frame_count()) return true;  // nothing to make
    if (s->own_size_is(m.w, m.h, raster_scale_)) return s->has_frame_texture(m.frame, raster_scale_);
    const auto it = scaled_.find(std::make_tuple(static_cast<const void*>(s), m.frame, m.w, m.h));
    return it != scaled_.end() && it->second.tex;
}

void Gfx::prepare(const Made& m) {
    if (m.text) {
        int w = 0, h = 0;
        if (void* f = font(static_cast<Face>(m.frame), m.w))
            make_text(f, text_key(static_cast<Face>(m.frame), m.w, m.color, m.name), m.name, m.color, w, h);
        return;
    }
    const Sprite* s = sprite_find(m.name);
    if (!s || m.frame >= s->frame_count()) return;
    if (s->own_size_is(m.w, m.h, raster_scale_)) {
        s->texture(m.frame);
        return;
    }
    scaled_copy(*s, m.frame, nullptr, m.w, m.h);
    // A size the screen draws, not one on trial.
    const auto it = scaled_.find(std::make_tuple(static_cast<const void*>(s), m.frame, m.w, m.h));
    if (it != scaled_.end()) it->second.on_trial = false;
}

void Gfx::foresee(const std::string& screen, const std::function<void()>& first_pictures) {
    if (!renderer_ || !drawing()) return;
    ready_spare_ahead();
    if (!foreseen_.empty()) drop_foreseen_ahead();
    to_prepare_.clear();
    prepared_.clear();
    foreseen_ = screen;
    foreseen_tick_ = frame_tick_;
    const auto it = memory_.find(screen);
    if (it == memory_.end()) {
        if (!first_pictures) return;
        naming_foreseen_ = true;
        first_pictures();
        naming_foreseen_ = false;
        return;
    }
    for (const Made& m : it->second.pictures) {
        // Kept already (this screen draws it too): it stays for the one to come.
        if (ready(m)) {
            prepared_.push_back(m);
            continue;
        }
        const Sprite* s = sprite_find(m.name);
        if (!s->svg_files.empty())
            rasterise_file_ahead(s->svg_files[static_cast<size_t>(m.frame) % s->svg_files.size()], m.w, m.h);
        to_prepare_.push_back(m);
    }
    for (const Made& m : it->second.texts)
        if (!ready(m)) to_prepare_.push_back(m);
}

void Gfx::prepare_foreseen(std::chrono::steady_clock::time_point until) {
    if (!renderer_ || !drawing()) return;
    // Not in the frame the leave path began in (foresee runs in its events, before its drawing counts
    // it): it has its own work (a fade's first frame draws the whole screen), and the workers have
    // only just begun. What a screen names ahead waits for the frame after its first, for the same
    // reason.
    const bool foreseen = !to_prepare_.empty() && frame_tick_ > foreseen_tick_ + 1;
    const bool named = !named_.empty() && frame_tick_ > screen_since_;
    if (!foreseen && !named) return;
    // Painted as inside a frame (onto pictures of their own); the canvas's clip is the next frame's.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    preparing_ = true;
    if (foreseen) make_ahead(to_prepare_, until, &prepared_);
    if (named) make_ahead(named_, until, nullptr);
    preparing_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, target);
}

void Gfx::make_ahead(std::deque<Made>& list, std::chrono::steady_clock::time_point until, std::vector<Made>* made) {
    // Each one at most once a frame: an SVG frame the worker has not reached waits for a later one.
    // A picture painted in part goes on first in the next frame: the first one named (the page a
    // row opens at once) gets a band in every frame until it is done, rather than waiting behind
    // pictures begun after it.
    std::vector<Made> begun;
    for (size_t n = list.size(); n > 0 && !list.empty() && std::chrono::steady_clock::now() < until; --n) {
        Made m = std::move(list.front());
        list.pop_front();
        if (!ready(m)) {
            const Sprite* s = m.text ? nullptr : sprite_find(m.name);
            if (s && !s->svg_files.empty()) {
                const std::string& file = s->svg_files[static_cast<size_t>(m.frame) % s->svg_files.size()];
                // Not made yet: later, while the worker still has work; taken already or failed: done.
                if (!made_ahead(file, m.w, m.h)) {
                    if (rasterising_ahead()) list.push_back(std::move(m));
                    continue;
                }
            }
            // A painted picture is painted in bands over frames; it is not ready until its last.
            if (s && s->painter && s->svg_files.empty() && !paint_bands(*s, m, until)) {
                if (banded_.count(std::make_tuple(static_cast<const void*>(s), m.frame, m.w, m.h)))
                    begun.push_back(std::move(m));
                else
                    list.push_back(std::move(m));
                continue;
            }
            prepare(m);
            m.made = frame_tick_;
        }
        if (m.text) continue;
        if (made) {
            made->push_back(std::move(m));
            continue;
        }
        // This screen's, as if made while drawn: made ahead again when the screen is foreseen.
        remember(m, true);
        if (const Sprite* s = sprite_find(m.name); s && !s->own_size_is(m.w, m.h, raster_scale_)) {
            // Not drawn for a while yet (a table's mat after its shoe's preparation): kept from the
            // let-go of sizes not drawn until it is drawn, or its screen ends.
            const auto it = scaled_.find(std::make_tuple(static_cast<const void*>(s), m.frame, m.w, m.h));
            if (it != scaled_.end()) it->second.held = true;
        }
    }
    list.insert(list.begin(), std::make_move_iterator(begun.begin()), std::make_move_iterator(begun.end()));
}

int Gfx::band_rows(int w) {
    // Painting costs about its pixels (measured at 1440 x 3200: a mat, the mascot, the dialog frame).
    constexpr int kBandPixels = 96 * 1024;
    return std::max(1, kBandPixels / std::max(1, w));
}

bool Gfx::paint_bands(const Sprite& s, const Made& m, std::chrono::steady_clock::time_point until, int rows) {
    // Layout tests record what a painter draws once: painted whole.
    if (recording_) return true;
    auto [it, fresh] = banded_.try_emplace(std::make_tuple(static_cast<const void*>(&s), m.frame, m.w, m.h));
    Banded& b = it->second;
    if (fresh) {
        b.tex = make_target(m.w, m.h);
        if (!b.tex) {
            banded_.erase(it);
            return true;
        }
        // Let go with the picture, should it go first.
        s.note_banded();
    }
    // A band is begun only when one as long as the longest so far ends within the time: a band with
    // texts in it takes a few milliseconds, and begun at the end of the time it pushed a frame past
    // 16.7 ms. (Bands of a given height, for tests, one a call, whatever the clock says.)
    using Clock = std::chrono::steady_clock;
    const bool timed = rows <= 0;
    if (timed) rows = band_rows(m.w);
    const auto fits = [&] { return Clock::now() + b.longest < until; };
    // A band longer than the spare time a frame ever has left would wait for good, and the picture
    // be painted whole in the frame that first draws it: after a few frames' wait one is begun anyway.
    constexpr int kMostWaits = 8;
    if (timed && !fresh && !fits() && ++b.waited < kMostWaits) {
        b.painted = frame_tick_;
        return false;
    }
    b.waited = 0;
    do {
        const int to = std::min(m.h, b.next + rows);
        const Clock::time_point began = Clock::now();
        banding_ = true;
        s.paint_rows(b.tex, m.frame, m.w, m.h, b.next, to);
        banding_ = false;
        b.longest = std::max(b.longest, Clock::now() - began);
        b.next = to;
    } while (b.next < m.h && fits());
    b.painted = frame_tick_;
    return b.next >= m.h;
}

SDL_Texture* Gfx::take_banded(const Sprite& s, int frame, int w, int h, int& from) {
    const auto it = banded_.find(std::make_tuple(static_cast<const void*>(&s), frame, w, h));
    if (it == banded_.end()) return nullptr;
    SDL_Texture* t = it->second.tex;
    from = it->second.next;
    banded_.erase(it);
    return t;
}

bool Gfx::painted_pixels(const Sprite& s, int frame, int pw, int ph, int rows, std::vector<uint32_t>& argb) {
    if (!renderer_ || !drawing() || !s.painter || pw <= 0 || ph <= 0) return false;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    // Every band but the last ahead (one a call: the clock is past), the last as a frame drawing it.
    if (rows > 0)
        for (int y = 0; y + rows < ph; y += rows)
            paint_bands(s, {false, s.name, frame, pw, ph, 0}, std::chrono::steady_clock::time_point{}, rows);
    SDL_Texture* t = s.render(frame, pw, ph);
    bool read = false;
    if (t) {
        argb.assign(static_cast<size_t>(pw) * ph, 0);
        SDL_SetRenderTarget(renderer_, t);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), pw * 4) == 0;
        retire_texture(t);
    }
    SDL_SetRenderTarget(renderer_, target);
    return read;
}

void Gfx::drop_banded(uint64_t since) {
    for (auto it = banded_.begin(); it != banded_.end();) {
        if (since == UINT64_MAX || it->second.painted < since) {
            retire_texture(it->second.tex);
            it = banded_.erase(it);
        } else {
            ++it;
        }
    }
}

void Gfx::name_ahead(Made m) {
    if (!renderer_ || !drawing() || m.w <= 0 || (!m.text && m.h <= 0)) return;
    const Sprite* s = m.text ? nullptr : sprite_find(m.name);
    if (!m.text && (!s || m.frame >= s->frame_count())) return;
    // For a screen foreseen: made with, and let go with, what is made for it.
    if (naming_foreseen_) {
        if (ready(m)) {
            if (s) prepared_.push_back(std::move(m));
            return;
        }
        if (s && !s->svg_files.empty())
            rasterise_file_ahead(s->svg_files[static_cast<size_t>(m.frame) % s->svg_files.size()], m.w, m.h);
        to_prepare_.push_back(std::move(m));
        return;
    }
    const std::string& screen = engine().screen_name();
    if (screen != named_for_) {
        named_.clear();
        named_for_ = screen;
    }
    if (ready(m)) {
        // Kept already: held again until drawn (named again for a later showing, a panel closed).
        if (s && !s->own_size_is(m.w, m.h, raster_scale_))
            if (auto it = scaled_.find(std::make_tuple(static_cast<const void*>(s), m.frame, m.w, m.h)); it != scaled_.end())
                it->second.held = true;
        return;
    }
    if (s && !s->svg_files.empty())
        rasterise_file_ahead(s->svg_files[static_cast<size_t>(m.frame) % s->svg_files.size()], m.w, m.h, false);
    named_.push_back(std::move(m));
}

void Gfx::let_go(const std::string& name) {
    const Sprite* s = sprite_find(name);
    if (!s) return;
    const auto of_it = [&name](const Made& m) { return !m.text && m.name == name; };
    named_.erase(std::remove_if(named_.begin(), named_.end(), of_it), named_.end());
    to_prepare_.erase(std::remove_if(to_prepare_.begin(), to_prepare_.end(), of_it), to_prepare_.end());
    forget_banded(s);
    s->drop_textures();
    for (auto& [screen, mem] : memory_) {
        for (const Made& m : mem.pictures)
            if (of_it(m)) mem.keys.erase(memory_key(false, m.frame, m.w, m.h, m.color, m.name));
        mem.pictures.erase(std::remove_if(mem.pictures.begin(), mem.pictures.end(), of_it), mem.pictures.end());
    }
}

void Gfx::foresee_picture(const std::string& name, int frame, double xs, double ys, bool gui) {
    const Sprite* s = sprite_get(name);
    if (!s || frame < 0) return;
    // As Gfx::sprite works out the pixels it draws a picture at.
    const double k = gui ? 1.0 : raster_scale_;
    const double w = s->width * std::fabs(xs) * k, h = s->height * std::fabs(ys) * k;
    name_ahead({false, s->name, frame, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), 0});
}

void Gfx::foresee_text(const std::string& s, const TextStyle& st, bool gui) {
    if (s.empty()) return;
    // As text_texture works out the pixel size of the font.
    const double k = gui ? 1.0 : raster_scale_;
    const int px = static_cast<int>(std::lround(st.size * 4.0 / 3.0 * st.scale * k));
    name_ahead({true, s, static_cast<int>(st.face), px, 0, st.color & 0xFFFFFF});
}

void Gfx::follow_foresight(bool new_screen) {
    // A picture begun in bands that no list goes on painting (its screen went) is let go.
    if (!banded_.empty() && frame_tick_ > kForesightFrames) drop_banded(frame_tick_ - kForesightFrames);
    if (foreseen_.empty()) return;
    const bool came = engine().screen_name() == foreseen_;
    if (new_screen && came) {
        // What was made ahead for it counts as drawn in its first frame, so the let-go of what a new
        // screen has not asked for keeps it; the rest goes on being made in its spare time. It is
        // the screen's own, as if made while drawn (what a first visit named ahead is made again).
        for (const Made& m : prepared_) {
            remember(m);
            const Sprite* s = sprite_find(m.name);
            if (!s) continue;
            if (s->own_size_is(m.w, m.h, raster_scale_)) {
                s->mark_used(frame_tick_);
            } else if (auto it = scaled_.find(std::make_tuple(static_cast<const void*>(s), m.frame, m.w, m.h));
                       it != scaled_.end()) {
                it->second.used = frame_tick_;
            }
        }
        prepared_.clear();
        return;
    }
    if (came || (!new_screen && frame_tick_ - foreseen_tick_ <= kForesightFrames)) return;
    // Another screen came, or the foreseen one did not: what was made for it goes (the textures with
    // the new screen's let-go, or here, when this screen has not drawn them since, if it stayed).
    drop_foreseen_ahead();
    if (!new_screen)
        for (const Made& m : prepared_) {
            const Sprite* s = m.made ? sprite_find(m.name) : nullptr;
            if (!s) continue;
            if (s->own_size_is(m.w, m.h, raster_scale_)) {
                s->drop_textures_unused_since(m.made + 1);
            } else if (auto it = scaled_.find(std::make_tuple(static_cast<const void*>(s), m.frame, m.w, m.h));
                       it != scaled_.end() && it->second.used <= m.made) {
                retire_texture(it->second.tex);
                scaled_.erase(it);
            }
        }
    to_prepare_.clear();
    prepared_.clear();
    foreseen_.clear();
}

size_t Gfx::pictures_kept() const { return scaled_.size() + sprite_textures_kept(); }

void Gfx::forget_foresight() {
    drop_banded();
    memory_.clear();
    to_prepare_.clear();
    prepared_.clear();
    foreseen_.clear();
    named_.clear();
    named_for_.clear();
}

}  // namespace plat
