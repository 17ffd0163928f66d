// Gfx's text: the fonts, texts painted and kept, their widths, wrapping, and drawing lines of text.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/engine/assets.h"
#include "platform/engine/gfx.h"
#include "platform/engine/gfx_internal.h"

namespace plat {
namespace {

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

}  // namespace

void* Gfx::font(Face f, int px) {
    px = std::clamp(px, 1, 512);
    const uint64_t key = static_cast<uint64_t>(f) << 32 | static_cast<uint64_t>(px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(font_path(f).c_str(), px) : nullptr;
    fonts_[key] = font;
    return font;
}

std::string Gfx::text_key(Face face, int px, uint32_t color, const std::string& s) {
    char head[48];
    std::snprintf(head, sizeof head, "%d|%d|%06x|", static_cast<int>(face), px, color & 0xFFFFFF);
    return head + s;
}

SDL_Texture* Gfx::make_text(void* font, std::string key, const std::string& s, uint32_t color, int& w, int& h) {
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
    count_unforeseen(false);
    ++texts_made_;
    // The colour is baked in: the copy then needs no colour modulation.
    const SDL_Color ink = to_color(color, 1);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), s.c_str(), ink);
    if (!surf) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surf);
    w = surf->w;
    h = surf->h;
    SDL_FreeSurface(surf);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    text_cache_[std::move(key)] = CachedText{t, w, h, ++text_tick_};
    return t;
}

SDL_Texture* Gfx::text_texture(const std::string& s, const TextStyle& st, int& w, int& h, double& unit_scale) {
    unit_scale = sx_;
    const int px = static_cast<int>(std::lround(st.size * 4.0 / 3.0 * st.scale * sx_));
    TTF_Font* f = static_cast<TTF_Font*>(font(st.face, px));
    if (!f || s.empty()) return nullptr;
    std::string key = text_key(st.face, px, st.color, s);
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) {
        it->second.used = ++text_tick_;
        w = it->second.w;
        h = it->second.h;
        return it->second.tex;
    }
    SDL_Texture* t = make_text(f, std::move(key), s, st.color, w, h);
    // A text painted into a picture is made again with the picture.
    if (t && painting_.empty()) remember_text(st.face, px, st.color, s);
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
    const int px_size = static_cast<int>(std::lround(st.size * 4.0 / 3.0 * st.scale * sx_));
    // A picture painted in bands is painted clipped to each band: a text wholly outside the band is
    // made in the band it lies in, not in the first (a mat's texts took 2 ms of its first band).
    SDL_Rect band{0, 0, 0, 0};
    const bool banded = !painting_.empty() && !recording_ && SDL_RenderIsClipEnabled(renderer_);
    if (banded) SDL_RenderGetClipRect(renderer_, &band);
    for (size_t i = 0; i < lines.size(); ++i) {
        int tw = 0, th = 0;
        if (const auto it = text_cache_.find(text_key(st.face, px_size, st.color, lines[i])); it == text_cache_.end()) {
            // Not made yet: measured first, and not made where it would show nothing.
            double lx = x, ly = top + line_h * static_cast<double>(i);
            apply(lx, ly);
            TTF_Font* f = static_cast<TTF_Font*>(font(st.face, px_size));
            if (f && TTF_SizeUTF8(f, lines[i].c_str(), &tw, &th) == 0) {
                if (st.halign == HAlign::Center) lx -= tw / 2.0;
                if (st.halign == HAlign::Right) lx -= tw;
                // (A line's height of room for glyphs reaching past their advance.)
                if (outside_port(lx - th, ly - th, lx + tw + th, ly + 2 * th)) continue;
                const SDL_Rect box{static_cast<int>(lx) - th, static_cast<int>(ly) - th, tw + 2 * th, 3 * th};
                if (banded && !SDL_HasIntersection(&box, &band)) continue;
            }
        }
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

}  // namespace plat
