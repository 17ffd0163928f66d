// Pictures with frames: loaded from our SVG art in assets/sprites, painted in code, or loaded from a
// PNG at run time. Sizes and origins are in room units; the pixels are made at the display's scale.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace plat {

class Sprite {
public:
    std::string name;
    double width = 0, height = 0;      // units
    double origin_x = 0, origin_y = 0;  // units, from the top-left corner
    int frame_count() const { return frames_ > 0 ? frames_ : 1; }

    // A frame's texture made for the current raster scale (null if it cannot be made).
    SDL_Texture* texture(int frame) const;
    // A new texture of a frame made at pw x ph pixels from its source (its SVG drawn, or painted at
    // that size), owned by the caller; null for a picture loaded from pixels, which can only be
    // scaled.
    SDL_Texture* render(int frame, int pw, int ph) const;
    // Runs the painter of a painted picture into t (pw x ph pixels) with only the rows [y0, y1)
    // written; the rows from 0 clear the whole texture first.
    void paint_rows(SDL_Texture* t, int frame, int pw, int ph, int y0, int y1) const;

    // Sources: one SVG file a frame, a painter (draws frame n with the gfx primitives in a space of
    // width x height units), or a surface (a loaded PNG, in pixels = units).
    std::vector<std::string> svg_files;
    std::function<void(int frame)> painter;
    std::shared_ptr<SDL_Surface> surface;
    int frames_ = 1;

    ~Sprite();
    // A picture of one frame that owns a texture made for the current raster scale (a frozen copy
    // of the screen): it has no source to make it again from, so it is gone once the scale changes.
    static std::unique_ptr<Sprite> holding(const std::string& name, SDL_Texture* t, double w, double h);
    void drop_textures() const;
    // Lets go of the textures when they were not asked for since the frame `tick` (Gfx::frame_tick),
    // unless last asked for in the GUI layer and `spare_gui`.
    void drop_textures_unused_since(uint64_t tick, bool spare_gui = false) const;
    // A picture loaded from pixels whose pixels are in the order the renderers' textures take: its
    // texture is a copy of them, not a conversion inside the frame that first draws it.
    bool pixels_in_texture_order() const;
    // Whether pw x ph pixels is the size of its texture at raster scale k.
    bool own_size_is(int pw, int ph, double k) const;
    // A copy of it was made at another size from its source (see Gfx::scaled_copy): it is let go
    // with the textures.
    void note_made_from_source() const { made_from_source_ = true; }
    // It is being painted ahead in bands (see Gfx::paint_bands): what was painted goes with it.
    void note_banded() const { banded_ = true; }
    // Whether any frame's texture is made at raster scale k.
    bool has_texture_at(double k) const;
    // Pixels of its frames' textures at their own size.
    long long texture_pixels() const;
    size_t textures_kept() const {
        return static_cast<size_t>(std::count_if(tex_.begin(), tex_.end(), [](SDL_Texture* t) { return t != nullptr; }));
    }
    // Whether the frame's texture is made at raster scale k.
    bool has_frame_texture(int frame, double k) const;
    // Counts its textures as asked for in the frame `tick` (a foreseen screen has come: what was
    // made ahead for it stays as if it had drawn it).
    void mark_used(uint64_t tick) const {
        if (used_ < tick) used_ = tick;
    }

    // Memory mapped and faulted in for its texture (a large picture loaded from pixels on a worker),
    // taken by the texture's making; null once taken or when there is none.
    mutable void* texture_memory = nullptr;
    mutable size_t texture_memory_size = 0;

private:
    void drop_own_textures() const;
    mutable std::vector<SDL_Texture*> tex_;
    mutable double tex_scale_ = 0;
    mutable uint64_t used_ = 0;  // the frame a texture was last asked for
    mutable bool gui_ = false;   // last asked for in the GUI layer
    mutable bool made_from_source_ = false;
    mutable bool banded_ = false;
};

// A sprite from assets/sprites by name: NAME.svg, or NAME_0.svg, NAME_1.svg ... for frames; the origin
// comes from assets/sprites/origins.txt ("name x y" lines; "center" for the middle); default top-left.
// Null when no such art exists.
const Sprite* sprite_get(const std::string& name);
// The picture registered under the name (loaded or painted), or null; loads nothing.
const Sprite* sprite_find(const std::string& name);
// The pictures registered as painted in code.
std::vector<const Sprite*> painted_sprites();
// Registers a sprite painted in code; replaces one of the same name.
const Sprite* sprite_paint(const std::string& name, double w, double h, int frames, double ox, double oy,
                           std::function<void(int)> painter);
// A picture from a PNG file (a path); null if it cannot be read.
std::unique_ptr<Sprite> sprite_from_png(const std::string& path);
// A picture from the bytes of a PNG file, decoded only when they are a PNG (by their signature)
// whose header gives at most max_w x max_h pixels and whose chunks are whole; null otherwise,
// without decoding anything. On a worker, a large one gets its texture's memory faulted in there
// too, so the frame that makes the texture only copies.
std::unique_ptr<Sprite> sprite_from_png_data(const std::string& bytes, int max_w, int max_h);
// Frees what the drawing library keeps for the calling thread (the text of its last error). A thread
// the library did not start calls it before it ends: a failed decode there would otherwise leave it
// behind.
void release_thread_state();
// Calls release_thread_state as it goes out of scope: the first thing a worker's loop makes.
struct ThreadStateRelease {
    ThreadStateRelease() = default;
    ThreadStateRelease(const ThreadStateRelease&) = delete;
    ThreadStateRelease& operator=(const ThreadStateRelease&) = delete;
    ~ThreadStateRelease() { release_thread_state(); }
};
// The pixel size a PNG's header gives; false when the bytes do not start as a PNG.
bool png_header_size(const std::string& bytes, long& w, long& h);
// True when the PNG's chunks each lie within the file, up to and including its IEND chunk.
bool png_chunks_whole(const std::string& bytes);

// Starts rasterising the SVG frames of the named pictures on a worker thread, in the order given,
// so that their first use inside a frame only uploads pixels made already: at the size they are
// drawn at `scale` times their own through a view that shows `view_scale` canvas units a room unit
// (its port over its width). Call it while the screen stands idle ahead of the screens that use
// them (the logo, the splash). Does nothing without a renderer or with drawing off.
void rasterise_ahead(const std::vector<std::string>& names, double scale = 1, double view_scale = 1);
// The same for a picture drawn at pw x ph pixels (a picture stretched to fill the canvas).
void rasterise_ahead_at(const std::string& name, int pw, int ph);
// The same for the background of the named screen, at the size its views draw it.
void rasterise_background_ahead(const std::string& screen, double view_scale = 1);
// Asks the worker for one SVG file at pw x ph pixels, for a screen foreseen (see Gfx::foresee);
// made_ahead tells, without waiting, whether its pixels are ready to take. What is not taken goes
// with drop_foreseen_ahead (the screen did not come) or with the screens that pass.
// (Not for a screen foreseen: for the screen that stands, which named it ahead.)
void rasterise_file_ahead(const std::string& file, int pw, int ph, bool foreseen = true);
bool made_ahead(const std::string& file, int pw, int ph);
void drop_foreseen_ahead();
// Whether the worker has pictures still to make, and a wait until it has made them all.
bool rasterising_ahead();
void wait_rasterised_ahead();
// Lets go of the pictures made ahead and not taken whose screens have passed (called once a screen
// has drawn its first frame), and the number of pictures made ahead and not yet taken.
void drop_untaken_ahead();
size_t rasterised_ahead_untaken();
// SVG frames rasterised at a size nobody asked for ahead, since the program started: a frame that
// adds to it drew a picture at a size its screen did not foresee, and waited for the rasteriser.
long long rasterised_unasked();
// Makes the pictures the worker made into textures in the frame's spare time, up to `until` (a
// large one over several frames), so that the frame that first draws one does not wait for it.
void upload_ahead(std::chrono::steady_clock::time_point until);
// Textures made inside a frame from pixels (a worker's, its own, or a picture's loaded from a PNG),
// and in spare time, since the program started.
long long uploaded_in_frames();
long long uploaded_ahead();
// Routes the drawing library's allocations through an allocator that can hand a texture memory
// mapped ahead (call before the library starts); map_pixels_ahead(true) has the worker map it for
// the large pictures it makes (on the software renderer, whose textures are memory of the library's
// allocation). pixel_memory_taken counts the textures that took such memory.
void install_pixel_memory();
void map_pixels_ahead(bool on);
long long pixel_memory_taken();
// The library's allocations of 4 MiB and more that are mapped apart now, in large pages (the
// canvas, screen copies, a fade's kept picture, full-screen pictures): where each begins, and its
// size.
std::vector<std::pair<uintptr_t, size_t>> large_pixel_blocks();
// Runs `make` on the main thread and gives back where the largest block the drawing library
// allocated in it begins, and its size (null: none, or its allocations are not routed through
// ours): on the software renderer, a texture's pixels lie in the largest block its making allocates.
void* largest_allocation_during(const std::function<void()>& make, size_t& size);
// Memory for one texture of `bytes` pixels, mapped and faulted in on a thread of its own (software
// renderer; one at a time), so that a full-screen texture made from it in a later frame takes no
// page faults there. with_memory_mapped_ahead runs `make` (a texture's making, main thread) with it
// offered once it is mapped (with `wait`, once the mapping has ended), and then asks for no more
// (false, and nothing run, before that or when none was asked for); what `make` does not take is
// unmapped.
void map_texture_memory_ahead(size_t bytes);
bool with_memory_mapped_ahead(const std::function<void()>& make, bool wait = false);
// Mappings map_texture_memory_ahead has begun since start-up.
long long texture_memory_mapped_ahead();

// Pixels of every picture's own textures.
long long sprite_texture_pixels();
// The frames' textures the pictures by name hold now (their own size; copies at other sizes are
// Gfx's).
size_t sprite_textures_kept();
void drop_all_sprite_textures();
// Lets go of the textures of the pictures by name not asked for since the frame `tick` (sparing
// those last asked for in the GUI layer when `spare_gui`).
void drop_sprite_textures_unused_since(uint64_t tick, bool spare_gui = false);

}  // namespace plat
