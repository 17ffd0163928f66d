#include "platform/engine/sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <cstring>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <system_error>

#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"

namespace plat {
namespace {

// Memory for a picture's texture on the software renderer, mapped and faulted in ahead by the
// worker that made its pixels. A texture there is pixels of the library's own allocation, which it
// fills with zeros as it makes them: for a fresh mapping of a full-screen picture, thousands of page
// faults in the frame (20-40 ms at 1440 x 3200). Offered for the one texture it was made for, and
// handed out by the library's allocator to the first allocation on the main thread it fits; what
// the texture did not take is unmapped.
class PixelMemory {
public:
    struct Block {
        void* at = nullptr;
        size_t size = 0;
    };

    static PixelMemory& get() {
        static PixelMemory* p = new PixelMemory;  // outlives every texture (never destroyed)
        return *p;
    }

    // Routes the library's allocations through here (once; before the library starts its threads).
    void install() {
        std::call_once(installed_, [this] {
            main_ = std::this_thread::get_id();
            SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
            SDL_SetMemoryFunctions(&PixelMemory::do_malloc, &PixelMemory::do_calloc, &PixelMemory::do_realloc,
                                   &PixelMemory::do_free);
            on_ = true;
        });
    }
    bool on() const { return on_; }
    std::thread::id main_thread() const { return main_; }

    // A block for `bytes` of pixels, its pages faulted in (zeros); empty when mapping fails.
    static Block map(size_t bytes) {
        Block b = map_fresh(bytes + kSlack);
        if (b.at && madvise(b.at, b.size, MADV_POPULATE_WRITE) != 0)
            for (size_t at = 0; at < b.size; at += 4096) static_cast<volatile char*>(b.at)[at] = 0;
        return b;
    }
    // Zeros for `bytes` (not yet faulted in), from a fresh mapping. From kLarge on, it begins at a
    // large page's boundary and asks for large pages: the first writes into a full-screen picture
    // then fault a few dozen pages, not thousands (at 1440 x 3200, 12-14 ms became 2-3 ms here).
    // The tail past the last whole large page stays in small pages, so nothing is resident beyond
    // what is asked for.
    static Block map_fresh(size_t bytes) {
        const size_t size = (bytes + 4095) & ~static_cast<size_t>(4095);
        if (size < kLarge) {
            void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            return at == MAP_FAILED ? Block{} : Block{at, size};
        }
        void* raw = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) return {};
        const uintptr_t r = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t at = (r + kLargePage - 1) & ~static_cast<uintptr_t>(kLargePage - 1);
        if (at > r) munmap(raw, at - r);
        if (const size_t tail = r + size + kLargePage - (at + size)) munmap(reinterpret_cast<void*>(at + size), tail);
        madvise(reinterpret_cast<void*>(at), size, MADV_HUGEPAGE);
        return {reinterpret_cast<void*>(at), size};
    }
    static void unmap(Block& b) {
        if (b.at) munmap(b.at, b.size);
        b = {};
    }

    // Runs `make` (a texture's making, main thread) with the block offered; unmapped when not taken.
    template <class F>
    auto with_offered(Block& b, F make) {
        offered_ = b;
        b = {};
        auto made = make();
        if (offered_.at) unmap(offered_);
        return made;
    }
    long long taken() const { return taken_.load(); }
    // Runs `make` (main thread) and gives back the largest block the library allocated in it.
    Block largest_during(const std::function<void()>& make) {
        if (!on_ || std::this_thread::get_id() != main_) {
            make();
            return {};
        }
        largest_ = {};
        watching_ = true;
        make();
        watching_ = false;
        return largest_;
    }
    std::vector<std::pair<uintptr_t, size_t>> large() {
        std::lock_guard<std::mutex> l(m_);
        std::vector<std::pair<uintptr_t, size_t>> v;
        for (const Block& b : out_)
            if (b.size >= kLarge) v.emplace_back(reinterpret_cast<uintptr_t>(b.at), b.size);
        return v;
    }

private:
    // What the library adds to a picture's pixels (their alignment), at most.
    static constexpr size_t kSlack = 1024;
    static constexpr size_t kLargePage = size_t{2} << 20;
    // Allocations from this size on (the canvas, screen copies, full-screen pictures, a fade's kept
    // picture) are mapped in large pages.
    static constexpr size_t kLarge = size_t{4} << 20;

    static void* do_malloc(size_t n) {
        PixelMemory& p = get();
        if (void* at = p.hand_out(n)) return p.seen(at, n);
        if (n >= kLarge)
            if (void* at = p.keep(map_fresh(n))) return p.seen(at, n);
        return p.seen(p.malloc_(n), n);
    }
    static void* do_calloc(size_t n, size_t size) {
        PixelMemory& p = get();
        if (size && n <= SIZE_MAX / size) {
            if (void* at = p.hand_out(n * size)) return p.seen(at, n * size);  // mapped zeros
            if (n * size >= kLarge)
                if (void* at = p.keep(map_fresh(n * size))) return p.seen(at, n * size);
        }
        return p.seen(p.calloc_(n, size), size && n <= SIZE_MAX / size ? n * size : 0);
    }
    // A mapping handed to the library, unmapped when it frees it.
    void* keep(Block b) {
        if (!b.at) return nullptr;
        std::lock_guard<std::mutex> l(m_);
        out_.push_back(b);
        ++given_;
        return b.at;
    }
    static void* do_realloc(void* at, size_t n) {
        PixelMemory& p = get();
        const size_t had = p.size_of(at);
        if (!had) return p.realloc_(at, n);
        void* to = p.malloc_(n);
        if (to) {
            std::memcpy(to, at, std::min(had, n));
            do_free(at);
        }
        return to;
    }
    static void do_free(void* at) {
        PixelMemory& p = get();
        if (at && p.given_.load() > 0) {
            std::unique_lock<std::mutex> l(p.m_);
            for (auto it = p.out_.begin(); it != p.out_.end(); ++it)
                if (it->at == at) {
                    Block b = *it;
                    p.out_.erase(it);
                    --p.given_;
                    l.unlock();
                    unmap(b);
                    return;
                }
        }
        p.free_(at);
    }

    void* hand_out(size_t n) {
        // Offered and read on the main thread only.
        if (std::this_thread::get_id() != main_ || !offered_.at || n > offered_.size ||
            offered_.size - n > kSlack + 4096)
            return nullptr;
        std::lock_guard<std::mutex> l(m_);
        out_.push_back(offered_);
        ++given_;
        ++taken_;
        offered_ = {};
        return out_.back().at;
    }

    void* seen(void* at, size_t n) {
        if (at && watching_.load(std::memory_order_relaxed) && n > largest_.size &&
            std::this_thread::get_id() == main_)
            largest_ = Block{at, n};
        return at;
    }

    size_t size_of(void* at) {
        if (!at || given_.load() == 0) return 0;
        std::lock_guard<std::mutex> l(m_);
        for (const Block& b : out_)
            if (b.at == at) return b.size;
        return 0;
    }

    std::once_flag installed_;
    bool on_ = false;
    std::thread::id main_;
    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
    Block offered_;
    std::atomic<bool> watching_{false};
    Block largest_;  // watched on the main thread
    std::mutex m_;
    std::vector<Block> out_;  // handed to the library
    std::atomic<int> given_{0};
    std::atomic<long long> taken_{0};
};

std::atomic<bool> g_map_pixels{false};  // the renderer is the software one
// Pictures from this size on have their texture's memory mapped ahead (smaller ones come from the
// C library's heap, whose pages are mostly in already).
constexpr size_t kMappedPixels = 1 << 20;

std::map<std::string, std::unique_ptr<Sprite>>& registry() {
    static std::map<std::string, std::unique_ptr<Sprite>> m;
    return m;
}

// Origins of the SVG art: "name x y" or "name center", one a line.
std::map<std::string, std::pair<std::string, std::string>>& origins() {
    static std::map<std::string, std::pair<std::string, std::string>> m;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        // origins.txt and every origins_*.txt beside it (one a subsystem).
        for (const auto& file : asset_names("sprites/origins")) {
            std::string text;
            if (file.size() < 4 || file.compare(file.size() - 4, 4, ".txt") != 0 || !asset_read(file, text)) continue;
            std::istringstream f(text);
            std::string line;
            while (std::getline(f, line)) {
                if (line.empty() || line[0] == '#') continue;
                std::istringstream in(line);
                std::string n, a, b;
                in >> n >> a >> b;
                if (!n.empty()) m[n] = {a, b};
            }
        }
    }
    return m;
}

bool svg_size(const std::string& name, double& w, double& h) {
    std::string s;
    if (!asset_read(name, s)) return false;
    const auto start = s.find("<svg");
    if (start == std::string::npos) return false;
    const std::string head = s.substr(start, s.find('>', start) - start);
    std::smatch m;
    static const std::regex rw(R"(\bwidth\s*=\s*"([0-9.]+))"), rh(R"(\bheight\s*=\s*"([0-9.]+))");
    if (!std::regex_search(head, m, rw)) return false;
    w = std::stod(m[1]);
    if (!std::regex_search(head, m, rh)) return false;
    h = std::stod(m[1]);
    return w > 0 && h > 0;
}

namespace {
// The surface in the pixel order the renderers' textures take first (it replaces the one given):
// made into a texture it is then copied as it is, not converted pixel by pixel inside the frame
// that uses it (about 15 ms for a background at 1440 wide on the software renderer, 3 ms for a
// strip). Made ahead or on a worker, the conversion is the worker's.
SDL_Surface* in_texture_order(SDL_Surface* s) {
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(s);
            s = argb;
        }
    }
    return s;
}
}  // namespace

SDL_Surface* rasterise_svg(const std::string& file, int pw, int ph) {
    SDL_RWops* rw = SDL_RWFromFile(asset_path(file).c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, pw, ph);
    SDL_RWclose(rw);
    if (s && (s->w != pw || s->h != ph)) {
        // The SVG keeps its own aspect and may come a pixel off the size asked for: made exactly
        // that size here, so no renderer scales it when it is drawn.
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, s->format->format);
        if (exact && SDL_SoftStretchLinear(s, nullptr, exact, nullptr) == 0) {
            SDL_FreeSurface(s);
            s = exact;
        } else if (exact) {
            SDL_FreeSurface(exact);
        }
    }
    return in_texture_order(s);
}

// SVG frames rasterised ahead of their first use by a few worker threads, and made into textures in
// the spare time of the frames before it, so that a frame asks only for textures made already. A frame that needs a picture no worker has reached takes
// it off the list and rasterises it itself; one a worker is busy with is waited for. (A screen's
// pictures that run through their frames are needed one frame each a frame: one worker alone falls
// behind them.)
class Ahead {
public:
    struct Work {
        std::string file;
        int pw = 0, ph = 0;
        uint64_t screen = 0;  // the screens built when it was asked for (not part of what it is)
        bool foreseen = false;  // asked for a screen foreseen (not part of what it is)
        bool dropped = false;   // let go while it was being made: freed when done
        bool operator==(const Work& o) const { return file == o.file && pw == o.pw && ph == o.ph; }
    };

    // What a worker made: its pixels, and once the frames' spare time has begun making it into a
    // texture, the texture and the rows of it written so far.
    struct Done {
        Work work;
        SDL_Surface* pixels = nullptr;
        SDL_Texture* tex = nullptr;
        int rows = 0;
        PixelMemory::Block mem;  // for the texture, on the software renderer
    };
    // Taken by a frame: a texture made ahead, or the pixels (and memory) to make one from.
    struct Taken {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* tex = nullptr;
        PixelMemory::Block mem;
    };

    ~Ahead() {
        {
            std::lock_guard<std::mutex> l(m_);
            queue_.clear();
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        // Textures went with their renderer (see drop).
        for (Done& d : done_) {
            SDL_FreeSurface(d.pixels);
            PixelMemory::unmap(d.mem);
        }
    }

    void add(std::vector<Work> work) {
        {
            std::lock_guard<std::mutex> l(m_);
            for (Work& w : work) {
                // Asked again: kept for the screens of the later ask.
                auto q = std::find(queue_.begin(), queue_.end(), w);
                auto b = std::find(busy_.begin(), busy_.end(), w);
                Work* had = q != queue_.end() ? &*q : b != busy_.end() ? &*b : find_done(w);
                if (had) {
                    had->screen = w.screen;
                    had->foreseen = w.foreseen;
                    had->dropped = false;
                } else {
                    queue_.push_back(std::move(w));
                }
            }
            // One worker more while there is work no idle one will take: for a screen foreseen (its
            // leave path gives it a few frames) up to three, one core being the frames'; otherwise
            // one (each worker keeps memory of its own for what it rasterises).
            const bool soon = std::any_of(queue_.begin(), queue_.end(), [](const Work& q) { return q.foreseen; });
            const size_t most = soon ? std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4) - 1 : 1;
            while (threads_.size() < most && queue_.size() > threads_.size() - busy_.size()) {
                try {
                    threads_.emplace_back([this] { run(); });
                } catch (const std::system_error&) {
                    if (threads_.empty()) queue_.clear();  // rasterised at first use, as without workers
                    break;
                }
            }
        }
        wake_.notify_all();
    }

    // The pixels of the work when the worker made them or is making them (waited for); null when
    // they were not asked for ahead or the worker has not reached them, and the caller rasterises
    // them. `asked` tells whether they were asked for.
    Taken take(const Work& w, bool& asked) {
        std::unique_lock<std::mutex> l(m_);
        asked = true;
        auto q = std::find(queue_.begin(), queue_.end(), w);
        if (q != queue_.end()) {
            queue_.erase(q);
            return {};
        }
        idle_.wait(l, [&] { return std::find(busy_.begin(), busy_.end(), w) == busy_.end(); });
        for (auto it = done_.begin(); it != done_.end(); ++it)
            if (it->work == w) {
                Done d = *it;
                done_.erase(it);
                l.unlock();
                if (d.tex && !fill(d, nullptr)) {
                    gfx().retire_texture(d.tex);
                    d.tex = nullptr;
                }
                if (d.tex) {
                    SDL_FreeSurface(d.pixels);
                    d.pixels = nullptr;
                    PixelMemory::unmap(d.mem);
                }
                return {d.pixels, d.tex, d.mem};
            }
        asked = false;
        return {};
    }

    // Makes the pictures made ahead into textures, in the frame's spare time (main thread): at most
    // one new texture a call, its rows written in bands until `until`, and the texture finished by a
    // later call (or by the frame that takes it).
    void upload(SDL_Renderer* r, std::chrono::steady_clock::time_point until) {
        for (;;) {
            if (std::chrono::steady_clock::now() >= until) return;
            Done d;
            {
                std::lock_guard<std::mutex> l(m_);
                auto it = std::find_if(done_.begin(), done_.end(),
                                       [](const Done& e) { return e.pixels && e.rows >= 0; });
                if (it == done_.end()) return;
                if (!it->tex) {
                    const int w = it->pixels->w, h = it->pixels->h;
                    it->tex = PixelMemory::get().with_offered(it->mem, [&] {
                        return SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
                    });
                    if (!it->tex) {
                        // Made into a texture by the frame that takes it, as without this.
                        it->rows = -1;
                        return;
                    }
                    ++textures_made_;
                    SDL_SetTextureBlendMode(it->tex, SDL_BLENDMODE_BLEND);
                }
                d = *it;
            }
            const bool whole = fill(d, &until);
            std::lock_guard<std::mutex> l(m_);
            // Taken or let go meanwhile it cannot be: both are the main thread's, as this is.
            auto it = std::find_if(done_.begin(), done_.end(), [&](const Done& e) { return e.tex == d.tex; });
            if (it == done_.end()) return;
            it->rows = d.rows;
            if (whole) {
                SDL_FreeSurface(it->pixels);
                it->pixels = nullptr;
            }
        }
    }

    // Textures made in the frames' spare time since the program started.
    long long textures_made() {
        std::lock_guard<std::mutex> l(m_);
        return textures_made_;
    }

    bool pending() {
        std::lock_guard<std::mutex> l(m_);
        return !busy_.empty() || !queue_.empty();
    }

    void wait_all() {
        std::unique_lock<std::mutex> l(m_);
        idle_.wait(l, [&] { return (queue_.empty() || threads_.empty()) && busy_.empty(); });
    }

    bool made(const Work& w) {
        std::lock_guard<std::mutex> l(m_);
        return find_done(w) != nullptr;
    }

    // Lets go of what was made and not taken, asked for before the screen `screen` was built.
    void drop_asked_before(uint64_t screen) {
        drop_if([&](const Work& w) { return w.screen < screen; });
    }

    // Lets go of what was asked for a screen foreseen, made or still to make, and not taken.
    void drop_foreseen() {
        std::lock_guard<std::mutex> l(m_);
        queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [](const Work& w) { return w.foreseen; }),
                     queue_.end());
        drop_done_if([](const Work& w) { return w.foreseen; });
        for (Work& w : busy_)
            if (w.foreseen) w.dropped = true;
    }

    size_t untaken() {
        std::lock_guard<std::mutex> l(m_);
        return done_.size();
    }

    // Drops what was made and not yet taken (the display's scale changed, or textures are let go).
    void drop() {
        std::unique_lock<std::mutex> l(m_);
        queue_.clear();
        idle_.wait(l, [&] { return busy_.empty(); });
        for (Done& d : done_) free_done(d);
        done_.clear();
    }

private:
    // Writes the rows of the texture not yet written, in bands until `until` (all of them without
    // it); whether the texture is whole.
    static bool fill(Done& d, const std::chrono::steady_clock::time_point* until) {
        if (d.rows < 0 || !d.pixels) return d.rows >= 0;
        constexpr int kBand = 256;
        const int h = d.pixels->h;
        while (d.rows < h) {
            const SDL_Rect band{0, d.rows, d.pixels->w, std::min(kBand, h - d.rows)};
            const auto* from = static_cast<const Uint8*>(d.pixels->pixels) + static_cast<size_t>(d.rows) * d.pixels->pitch;
            if (SDL_UpdateTexture(d.tex, &band, from, d.pixels->pitch) != 0) {
                d.rows = -1;
                return false;
            }
            d.rows += band.h;
            if (until && d.rows < h && std::chrono::steady_clock::now() >= *until) return false;
        }
        return true;
    }

    static void free_done(Done& d) {
        SDL_FreeSurface(d.pixels);
        PixelMemory::unmap(d.mem);
        if (d.tex) gfx().retire_texture(d.tex);
    }

    template <class P>
    void drop_if(P passed) {
        std::lock_guard<std::mutex> l(m_);
        drop_done_if(passed);
    }
    template <class P>
    void drop_done_if(P passed) {
        auto gone = [&](Done& d) {
            if (!passed(d.work)) return false;
            free_done(d);
            return true;
        };
        done_.erase(std::remove_if(done_.begin(), done_.end(), gone), done_.end());
    }

    Work* find_done(const Work& w) {
        for (Done& d : done_)
            if (d.work == w) return &d.work;
        return nullptr;
    }

    void run() {
        const ThreadStateRelease release;  // last out, after the lock
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            wake_.wait(l, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            busy_.push_back(std::move(queue_.front()));
            queue_.pop_front();
            const Work w = busy_.back();
            l.unlock();
            SDL_Surface* s = rasterise_svg(w.file, w.pw, w.ph);
            // A large picture's texture memory is faulted in here, not in the frame that makes it.
            PixelMemory::Block mem;
            if (s && g_map_pixels && static_cast<size_t>(s->w) * s->h * 4 >= kMappedPixels)
                mem = PixelMemory::map(static_cast<size_t>(s->w) * s->h * 4);
            l.lock();
            // Asked again while it was made: the later ask's screens.
            const auto b = std::find(busy_.begin(), busy_.end(), w);
            if (s && b->dropped) {
                SDL_FreeSurface(s);
                PixelMemory::unmap(mem);
            } else if (s) {
                done_.push_back({*b, s, nullptr, 0, mem});
            }
            busy_.erase(b);
            idle_.notify_all();

        }
    }

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<Work> queue_;
    std::vector<Done> done_;
    long long textures_made_ = 0;
    std::vector<Work> busy_;  // being made
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

// A frame's pixel size at the raster scale k.
int pixels(double units, double k) { return std::max(1, static_cast<int>(std::lround(units * k))); }

long long g_unasked_in_frames = 0;
long long g_uploaded_in_frames = 0;

}  // namespace

Sprite::~Sprite() {
    drop_textures();
    PixelMemory::Block mem{texture_memory, texture_memory_size};
    PixelMemory::unmap(mem);
    if (banded_) gfx().forget_banded(this);
}

void Sprite::drop_textures() const {
    drop_own_textures();
    if (made_from_source_) gfx().forget_source(this);
    made_from_source_ = false;
}

void Sprite::drop_own_textures() const {
    for (SDL_Texture* t : tex_)
        if (t) {
            gfx().forget_source(t);
            gfx().retire_texture(t);
        }
    tex_.clear();
    tex_scale_ = 0;
}

void Sprite::drop_textures_unused_since(uint64_t tick, bool spare_gui) const {
    // Its copies made at other sizes have uses of their own (see Gfx::begin_frame).
    if (!tex_.empty() && used_ < tick && !(spare_gui && gui_)) drop_own_textures();
}

bool Sprite::pixels_in_texture_order() const {
    return surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

bool Sprite::own_size_is(int pw, int ph, double k) const {
    if (surface) return pw == surface->w && ph == surface->h;
    return pw == pixels(width, k) && ph == pixels(height, k);
}

long long Sprite::texture_pixels() const {
    long long n = 0;
    int w = 0, h = 0;
    for (SDL_Texture* t : tex_)
        if (t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0) n += static_cast<long long>(w) * h;
    return n;
}

bool Sprite::has_frame_texture(int frame, double k) const {
    return tex_scale_ == k && frame >= 0 && frame < static_cast<int>(tex_.size()) && tex_[static_cast<size_t>(frame)];
}

bool Sprite::has_texture_at(double k) const {
    return tex_scale_ == k && std::any_of(tex_.begin(), tex_.end(), [](SDL_Texture* t) { return t != nullptr; });
}

std::unique_ptr<Sprite> Sprite::holding(const std::string& name, SDL_Texture* t, double w, double h) {
    auto sp = std::make_unique<Sprite>();
    sp->name = name;
    sp->width = w;
    sp->height = h;
    sp->tex_.assign(1, t);
    sp->tex_scale_ = gfx().raster_scale();
    return sp;
}

SDL_Texture* Sprite::texture(int frame) const {
    Gfx& g = gfx();
    if (!g.renderer()) return nullptr;
    const double k = surface ? 1.0 : g.raster_scale();
    if (tex_scale_ != k) {
        drop_textures();
        tex_scale_ = k;
    }
    used_ = g.frame_tick();
    gui_ = engine().drawing_gui();
    if (tex_.empty()) tex_.assign(static_cast<size_t>(frame_count()), nullptr);
    if (frame < 0 || frame >= static_cast<int>(tex_.size())) return nullptr;
    SDL_Texture*& t = tex_[static_cast<size_t>(frame)];
    if (t) return t;
    if (surface) {
        PixelMemory::Block mem{texture_memory, texture_memory_size};
        texture_memory = nullptr, texture_memory_size = 0;
        t = PixelMemory::get().with_offered(mem, [&] { return SDL_CreateTextureFromSurface(g.renderer(), surface.get()); });
        if (t) {
            ++g_uploaded_in_frames;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    } else {
        g.making(pixels(width, k), pixels(height, k));
        t = render(frame, pixels(width, k), pixels(height, k));
        if (t) g.remember_picture(*this, frame, pixels(width, k), pixels(height, k));
    }
    return t;
}

SDL_Texture* Sprite::render(int frame, int pw, int ph) const {
    Gfx& g = gfx();
    SDL_Renderer* r = g.renderer();
    if (!r || pw <= 0 || ph <= 0) return nullptr;
    SDL_Texture* t = nullptr;
    if (!svg_files.empty()) {
        const std::string& file = svg_files[static_cast<size_t>(frame) % svg_files.size()];
        bool asked = false;
        const Ahead::Taken made = ahead().take({file, pw, ph}, asked);
        t = made.tex;
        SDL_Surface* s = made.pixels;
        if (!t && !s) {
            if (!asked) ++g_unasked_in_frames;
            g.count_unforeseen();
            s = rasterise_svg(file, pw, ph);
        }
        if (s) {
            ++g_uploaded_in_frames;
            PixelMemory::Block mem = made.mem;
            t = PixelMemory::get().with_offered(mem, [&] { return SDL_CreateTextureFromSurface(r, s); });
            SDL_FreeSurface(s);
        }
    } else if (painter) {
        // Begun ahead in bands (see Gfx::paint_bands): its rows left are painted now.
        int from = 0;
        t = g.take_banded(*this, frame, pw, ph, from);
        if (!t) t = g.make_target(pw, ph);
        if (t && from < ph) {
            g.count_unforeseen();
            paint_rows(t, frame, pw, ph, from, ph);
        }
    }
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void Sprite::paint_rows(SDL_Texture* t, int frame, int pw, int ph, int y0, int y1) const {
    // Paint with the ordinary primitives into a texture, in units of this picture mapped onto its
    // pixels (the texts are rasterised at the size they have there).
    Gfx& g = gfx();
    SDL_Renderer* r = g.renderer();
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_Rect old_clip;
    SDL_RenderGetClipRect(r, &old_clip);
    const bool had_clip = SDL_RenderIsClipEnabled(r);
    SDL_SetRenderTarget(r, t);
    SDL_RenderSetClipRect(r, nullptr);
    if (y0 == 0) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // set_view maps port units to pixels at the raster scale: ports of pw and ph pixels (at the
    // picture's own size, its units exactly at the raster scale).
    const double k = g.raster_scale();
    View v;
    v.x = v.y = 0;
    v.w = width;
    v.h = height;
    v.port_w = pw == std::lround(width * k) ? width : pw / k;
    v.port_h = ph == std::lround(height * k) ? height : ph / k;
    // Scaled alike both ways but for the rounding of its size: one scale, so its shapes are painted
    // as round as at its own size.
    if (std::fabs(v.port_w / width - v.port_h / height) * std::max(width, height) < 1)
        v.port_h = v.port_w / width * height;
    const bool raster = engine().raster;
    engine().raster = true;
    g.set_view(v);
    // Only the rows asked for are written (a band of a picture painted over several frames).
    const SDL_Rect band{0, y0, pw, y1 - y0};
    SDL_RenderSetClipRect(r, y0 == 0 && y1 == ph ? nullptr : &band);
    // A picture painted inside another's painter hands the outer one back when done.
    const std::string outer = g.painting();
    const int outer_frame = g.painting_frame();
    g.set_painting(name, frame);
    painter(frame);
    g.set_painting(outer, outer_frame);
    engine().raster = raster;
    SDL_SetRenderTarget(r, old);
    if (had_clip) SDL_RenderSetClipRect(r, &old_clip);
    else SDL_RenderSetClipRect(r, nullptr);
    // The caller's transform is restored by the next set_view / set_gui of the frame; sprites are
    // painted at first use, so restore the GUI or view transform the engine is in.
    if (engine().drawing_gui()) g.set_gui();
    else g.set_view(engine().views[static_cast<size_t>(engine().current_view())]);
}

const Sprite* sprite_get(const std::string& name) {
    auto& reg = registry();
    auto it = reg.find(name);
    if (it != reg.end()) return it->second.get();
    auto sp = std::make_unique<Sprite>();
    sp->name = name;
    const std::string base = "sprites/" + name;
    if (asset_exists(base + ".svg")) {
        sp->svg_files.push_back(base + ".svg");
    } else {
        for (int i = 0; asset_exists(base + "_" + std::to_string(i) + ".svg"); ++i)
            sp->svg_files.push_back(base + "_" + std::to_string(i) + ".svg");
    }
    if (sp->svg_files.empty() || !svg_size(sp->svg_files[0], sp->width, sp->height)) {
        reg[name] = nullptr;
        return nullptr;
    }
    sp->frames_ = static_cast<int>(sp->svg_files.size());
    auto o = origins().find(name);
    if (o != origins().end()) {
        if (o->second.first == "center") {
            sp->origin_x = sp->width / 2;
            sp->origin_y = sp->height / 2;
        } else {
            sp->origin_x = std::atof(o->second.first.c_str());
            sp->origin_y = std::atof(o->second.second.c_str());
        }
    }
    const Sprite* out = sp.get();
    reg[name] = std::move(sp);
    return out;
}

std::vector<const Sprite*> painted_sprites() {
    std::vector<const Sprite*> out;
    for (const auto& kv : registry())
        if (kv.second && kv.second->painter) out.push_back(kv.second.get());
    return out;
}

const Sprite* sprite_find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second.get();
}

const Sprite* sprite_paint(const std::string& name, double w, double h, int frames, double ox, double oy,
                           std::function<void(int)> painter) {
    auto sp = std::make_unique<Sprite>();
    sp->name = name;
    sp->width = w;
    sp->height = h;
    sp->frames_ = frames;
    sp->origin_x = ox;
    sp->origin_y = oy;
    sp->painter = std::move(painter);
    const Sprite* out = sp.get();
    registry()[name] = std::move(sp);
    return out;
}

std::unique_ptr<Sprite> sprite_from_png(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    auto sp = std::make_unique<Sprite>();
    sp->name = path;
    sp->width = s->w;
    sp->height = s->h;
    sp->surface = std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
    return sp;
}

bool png_header_size(const std::string& bytes, long& w, long& h) {
    // Signature, then the IHDR chunk first: length 13, type, width and height big-endian.
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 33) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(b, kSig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    const auto be32 = [&](size_t i) {
        return (static_cast<unsigned long>(b[i]) << 24) | (static_cast<unsigned long>(b[i + 1]) << 16) |
               (static_cast<unsigned long>(b[i + 2]) << 8) | static_cast<unsigned long>(b[i + 3]);
    };
    if (be32(8) != 13) return false;
    w = static_cast<long>(be32(16));
    h = static_cast<long>(be32(20));
    return true;
}

bool png_chunks_whole(const std::string& bytes) {
    // After the signature, chunks of length, type, data and check follow one another up to IEND:
    // each must lie within the file. A chunk claiming more bytes than are left (a file cut short, or
    // made up) sends the decoder reading past the end, which it can take seconds over.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 8;
    while (bytes.size() >= 12 && at <= bytes.size() - 12) {
        const unsigned long len = (static_cast<unsigned long>(b[at]) << 24) |
                                  (static_cast<unsigned long>(b[at + 1]) << 16) |
                                  (static_cast<unsigned long>(b[at + 2]) << 8) | static_cast<unsigned long>(b[at + 3]);
        if (len > bytes.size() - 12 - at) return false;
        if (std::memcmp(b + at + 4, "IEND", 4) == 0) return true;
        at += 12 + len;
    }
    return false;
}

void release_thread_state() { SDL_TLSCleanup(); }

std::unique_ptr<Sprite> sprite_from_png_data(const std::string& bytes, int max_w, int max_h) {
    long w = 0, h = 0;
    if (!png_header_size(bytes, w, h) || w <= 0 || h <= 0 || w > max_w || h > max_h) return nullptr;
    if (!png_chunks_whole(bytes)) return nullptr;
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The PNG decoder itself, not one picked from the content.
    SDL_Surface* s = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    if (s->w != w || s->h != h) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    s = in_texture_order(s);
    auto sp = std::make_unique<Sprite>();
    const size_t pixel_bytes = static_cast<size_t>(s->w) * s->h * 4;
    if (g_map_pixels && pixel_bytes >= kMappedPixels && std::this_thread::get_id() != PixelMemory::get().main_thread()) {
        const PixelMemory::Block mem = PixelMemory::map(pixel_bytes);
        sp->texture_memory = mem.at, sp->texture_memory_size = mem.size;
    }
    sp->name = "png";
    sp->width = s->w;
    sp->height = s->h;
    sp->surface = std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
    return sp;
}

void drop_sprite_textures_unused_since(uint64_t tick, bool spare_gui) {
    for (auto& kv : registry())
        if (kv.second) kv.second->drop_textures_unused_since(tick, spare_gui);
}

long long sprite_texture_pixels() {
    long long n = 0;
    for (const auto& kv : registry())
        if (kv.second) n += kv.second->texture_pixels();
    return n;
}

size_t sprite_textures_kept() {
    size_t n = 0;
    for (auto& kv : registry())
        if (kv.second) n += kv.second->textures_kept();
    return n;
}

void drop_all_sprite_textures() {
    ahead().drop();
    for (auto& kv : registry())
        if (kv.second) kv.second->drop_textures();
}

void rasterise_ahead(const std::vector<std::string>& names, double scale, double view_scale) {
    Gfx& g = gfx();
    if (!g.renderer() || !engine().raster) return;
    const double k = g.raster_scale();
    // The pixels a draw asks for: its size in room units times the view's pixels a unit, as the
    // drawing works them out.
    const double px = view_scale * k;
    const bool own = scale == 1 && view_scale == 1;
    std::vector<Ahead::Work> work;
    for (const std::string& name : names) {
        const Sprite* sp = sprite_get(name);
        if (!sp || sp->svg_files.empty() || (own && sp->has_texture_at(k))) continue;
        for (const std::string& file : sp->svg_files)
            work.push_back({file, pixels(sp->width * scale, px), pixels(sp->height * scale, px),
                            engine().screens_built()});
    }
    ahead().add(std::move(work));
}

void rasterise_ahead_at(const std::string& name, int pw, int ph) {
    if (!gfx().renderer() || !engine().raster || pw <= 0 || ph <= 0) return;
    const Sprite* sp = sprite_get(name);
    if (!sp) return;
    std::vector<Ahead::Work> work;
    for (const std::string& file : sp->svg_files) work.push_back({file, pw, ph, engine().screens_built()});
    ahead().add(std::move(work));
}

void rasterise_background_ahead(const std::string& screen, double view_scale) {
    const ScreenDef* def = engine().screen_def(screen);
    if (!def || def->background.empty()) return;
    // Only at the size drawn: a background is never drawn at its own size, and pixels made at it were
    // never taken (two full-screen pictures of the logo's second of worker time, at 1440 wide).
    rasterise_ahead({def->background}, def->background_scale, view_scale);
}

void rasterise_file_ahead(const std::string& file, int pw, int ph, bool foreseen) {
    Ahead::Work w{file, pw, ph, engine().screens_built(), foreseen};
    ahead().add({std::move(w)});
}

bool made_ahead(const std::string& file, int pw, int ph) { return ahead().made({file, pw, ph}); }

void drop_foreseen_ahead() { ahead().drop_foreseen(); }

bool rasterising_ahead() { return ahead().pending(); }

void wait_rasterised_ahead() { ahead().wait_all(); }

void drop_untaken_ahead() {
    // Pictures are asked for at most two screens ahead of the one that draws them (the logo asks
    // for the splash's and the start menu's), and a screen may draw them at any time while it
    // stands (a table's junket panel): what is still untaken when the third screen after the one
    // it was asked on has begun was made for screens that have passed.
    const uint64_t built = engine().screens_built();
    if (built > 2) ahead().drop_asked_before(built - 2);
}

size_t rasterised_ahead_untaken() { return ahead().untaken(); }

long long rasterised_unasked() { return g_unasked_in_frames; }

void upload_ahead(std::chrono::steady_clock::time_point until) {
    if (SDL_Renderer* r = gfx().renderer()) ahead().upload(r, until);
}

long long uploaded_in_frames() { return g_uploaded_in_frames; }

long long uploaded_ahead() { return ahead().textures_made(); }

void install_pixel_memory() { PixelMemory::get().install(); }

void map_pixels_ahead(bool on) { g_map_pixels = on && PixelMemory::get().on(); }

long long pixel_memory_taken() { return PixelMemory::get().taken(); }

std::vector<std::pair<uintptr_t, size_t>> large_pixel_blocks() { return PixelMemory::get().large(); }

namespace {
// Memory for one texture being mapped and faulted in on a thread of its own.
std::future<PixelMemory::Block> g_ahead_block;
long long g_mapped_ahead = 0;
}  // namespace

long long texture_memory_mapped_ahead() { return g_mapped_ahead; }

void map_texture_memory_ahead(size_t bytes) {
    if (!PixelMemory::get().on() || g_ahead_block.valid()) return;
    try {
        g_ahead_block = std::async(std::launch::async, [bytes] { return PixelMemory::map(bytes); });
        ++g_mapped_ahead;
    } catch (const std::system_error&) {
        // Made in the frame that needs it, as without this.
    }
}

bool with_memory_mapped_ahead(const std::function<void()>& make, bool wait) {
    if (!g_ahead_block.valid() ||
        (!wait && g_ahead_block.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return false;
    PixelMemory::Block b = g_ahead_block.get();
    // (Not mapped: the texture is made in the frame that needs it, as without this.)
    if (b.at)
        PixelMemory::get().with_offered(b, [&] {
            make();
            return 0;
        });
    return true;
}

void* largest_allocation_during(const std::function<void()>& make, size_t& size) {
    const PixelMemory::Block b = PixelMemory::get().largest_during(make);
    size = b.size;
    return b.at;
}

}  // namespace plat
