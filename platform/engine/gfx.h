// Drawing: one path through SDL_Renderer for both back ends (a window's renderer, or a software
// renderer onto a surface when headless), so a headless run saves the very picture a user sees.
//
// The room layer is drawn into a canvas of the window's size in pixels, through the current view
// (units to pixels), and the GUI layer over it in window pixels. Draws onto the canvas are not done
// at once: each frame lists them (the frame list), and at the end of the frame the list is compared
// with the last frame's; only the regions where they differ are drawn again, with every listed draw
// that reaches them, clipped there (the rest of the canvas already shows it). The screen copy
// (`surf`) is the room layer's part of that list, drawn into a picture of its own when asked for; it
// holds the last frame's room layer from the end of that layer until the next frame's room layer
// begins.
//
// The canvas may be narrower than the display (a port, see set_port): it is then shown centred, and
// the bands either side of it are filled with a dark shade of the screen's colour. Everything drawn,
// the screen copy and the draw records are in the canvas's own pixels; only the pictures of the
// whole frame (frame_pixels, save_frame_png) and the output cover the display.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/frame_list.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;
struct SDL_Vertex;

namespace plat {

class Sprite;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Fonts by face; sizes in points of the room (1 pt = 4/3 units), scaled to pixels when drawn.
enum class Face { Sans, SansBold, Serif, SerifBold, Mono };

struct TextStyle {
    Face face = Face::Sans;
    double size = 16;
    uint32_t color = 0xFFFFFF;  // 0xRRGGBB
    double alpha = 1;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    double scale = 1;
};

// One text line or picture a frame put on the screen, for layout tests (see Gfx::record_draws).
struct DrawRecord {
    // Frame: the line of a rounded outline (a notice's or a board's frame), its box the outline's
    // outer edge and `line` its width; it covers nothing, but a text inside it keeps off the line.
    enum Kind { Text, Picture, Frame } kind = Text;
    std::string what;      // the text, or the picture's name ("banner" for the ad banner)
    std::string by;        // the kind of the instance that drew it ("" outside instances' events)
    uint64_t instance = 0; // its id (0 outside instances' events)
    bool gui = false;      // drawn in the GUI layer
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // display pixels (a text: its line box)
    double text_px = 0;    // a text: the font's size in display pixels
    double alpha = 1;      // the opacity it was drawn with
    uint32_t color = 0;    // a text's colour, a disc's (0xRRGGBB)
    bool round = false;    // a picture: a disc, its box the square around it
    double line = 0;       // a frame: the width of its line, in display pixels
    int frame = 0;         // a picture: the frame drawn; a painted text: the frame it was painted in
    // Drawn as the frozen screen under a dialog (the screen copy redrawn from its instances): not
    // the dialog's own drawing, and judged like the copy, which shows what it lies on.
    bool backdrop = false;
    // The clip it was drawn under (the view's port, or the whole window for the GUI layer).
    double clip_x1 = 0, clip_y1 = 0, clip_x2 = 0, clip_y2 = 0;
};

class Gfx {
public:
    // Back ends. Headless needs no video driver (unless BACCARAT_RENDERER names a renderer other
    // than "software"). False with a message on failure.
    bool init_window(int w, int h, const std::string& title, std::string& err);
    bool init_headless(int w, int h, std::string& err);
    void shutdown();
    bool ready() const { return renderer_ != nullptr; }
    bool headless() const { return window_ == nullptr; }
    // The display (the window, or the headless picture) in pixels; the canvas takes all of it.
    void resize(int w, int h);
    // The canvas becomes a port `w` pixels wide standing `left` pixels from the display's left edge,
    // as high as the display (w >= the display's width, or left 0 and w 0: the whole display again).
    void set_port(int left, int w);
    // The canvas: what every drawing, the GUI layer and the screen copy measure.
    int width() const { return w_; }
    int height() const { return h_; }
    // The whole display, and where the canvas stands on it.
    int output_width() const { return out_w_; }
    int output_height() const { return out_h_; }
    int port_left() const { return port_x_; }
    bool pillarboxed() const { return out_w_ > w_; }
    // The colour the bands either side of a port are shaded from (the screen's background colour).
    void set_band_color(uint32_t c) { band_color_ = c; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }

    // Frame structure (called by the engine).
    // clear false: the room layer will cover the whole canvas with opaque pixels.
    void begin_frame(bool clear = true);
    void set_view(const View& v);
    void end_room_layer();
    void set_gui();
    void draw_overlays();
    void end_frame();

    // Frames begun with drawing on: what the picture caches count their uses in.
    uint64_t frame_tick() const { return frame_tick_; }

    // Pixels per unit of the room on the canvas (window width / 720 once the views are set).
    double raster_scale() const { return raster_scale_; }
    void set_raster_scale(double s);

    // Primitives in the current space: room units through the view, or GUI pixels.
    void sprite(const Sprite& s, double frame, double x, double y, double xs = 1, double ys = 1,
                double angle = 0, uint32_t blend = 0xFFFFFF, double alpha = 1);
    // An opaque picture from the room's origin at a scale, copied without blending (backgrounds).
    void background(const Sprite& s, double scale);
    void sprite_stretched(const Sprite& s, double frame, double x, double y, double w, double h,
                          uint32_t blend = 0xFFFFFF, double alpha = 1);
    // The same for a picture in motion (an ease that scales it a little each frame): its texture is
    // stretched by the renderer, not painted again at a size it shows for one frame only.
    void sprite_moving(const Sprite& s, double frame, double x, double y, double w, double h, double alpha = 1);
    void rect(double x1, double y1, double x2, double y2, uint32_t color, double alpha = 1, bool outline = false,
              double thickness = 1);
    void round_rect(double x1, double y1, double x2, double y2, double radius, uint32_t color, double alpha = 1,
                    bool outline = false, double thickness = 1);
    // A vertical two-colour gradient rectangle, its corners rounded by `radius` (the fill of a rounded
    // outline keeps inside it).
    void gradient_rect(double x1, double y1, double x2, double y2, uint32_t top, uint32_t bottom, double alpha = 1,
                       double radius = 0);
    void line(double x1, double y1, double x2, double y2, double width, uint32_t color, double alpha = 1);
    void circle(double x, double y, double r, uint32_t color, double alpha = 1, double ring = 0);
    void triangle(double x1, double y1, double x2, double y2, double x3, double y3, uint32_t color, double alpha = 1);

    void text(double x, double y, const std::string& s, const TextStyle& st);
    // Wrapped at `width` (units), lines `sep` apart (sep <= 0: the font's line height).
    void text_ext(double x, double y, const std::string& s, double sep, double width, const TextStyle& st);
    double text_width(const std::string& s, const TextStyle& st);
    double text_height(const std::string& s, const TextStyle& st);
    std::vector<std::string> wrap(const std::string& s, double width, const TextStyle& st);

    // Groups: the draws onto the canvas between begin_group and end_group, when the first replaces
    // every pixel the others touch (an opaque plate, a fill or a copy at its own size, under them)
    // and all share a clip, are drawn as one picture of them from the group's second frame on,
    // painted where it comes into view and again only where the draws change other than by a move
    // of whole pixels (a keypad sliding in: one copy a frame, not its many parts). Drawn one by one
    // otherwise, and outside a frame's list. `id` names the group (its picture is let go once a
    // frame does not draw it).
    void begin_group();
    void end_group(const void* id);
    // Groups' pictures made since start-up; off: every group drawn one by one (tests compare).
    long long group_pictures_made() const { return group_pictures_made_; }
    void draw_groups(bool on) { groups_on_ = on; }

    // The screen copy: the room layer of the last frame drawn, kept while enabled.
    void screen_copy_enable(bool on);
    bool screen_copy_valid() const { return surf_valid_ && (surf_lazy_ || surf_ != nullptr); }
    void screen_copy_lose();  // what a phone app sent to the background suffers
    // Draws the copy over the given rectangle of the current space; nothing when there is none.
    void screen_copy_draw(double x, double y, double w, double h, double alpha = 1);
    // A frozen picture of the copy (null when there is none), and the pixels of the room layer
    // drawn again to make the last one (elsewhere it is the canvas or the copy copied).
    std::unique_ptr<Sprite> screen_copy_picture();
    long long copy_redrawn_pixels() const { return copy_redrawn_px_; }
    // The textures made for frozen copies since start-up. A copy let go leaves its texture for the
    // next copy, or for the picture the next fade keeps under its cover, kept spare for
    // kSpareCopyFrames frames: a new texture of the canvas's size is fresh memory, 15 to 20 ms to
    // make at 1440 x 3200, in the frame a dialog or menu opens or a fade begins.
    long long copy_textures_made() const { return copy_textures_made_; }
    bool holds_spare_copy() const { return spare_copy_ != nullptr; }
    static constexpr uint64_t kSpareCopyFrames = 300;
    // While on, the picture kept under a translucent cover is kept spare when the cover goes, and a
    // spare is kept however long it stands unused: for a screen whose overlay fades again and again
    // (a page turned), whose covers' first frames would each make that picture anew. Turned off, a
    // spare goes at once.
    void hold_spare_copy(bool on);
    // Makes the spare now, when none is held and no cover keeps a picture: in a frame with time to
    // spare ahead of a cover (one under an opaque loading screen), not in the cover's first.
    void make_spare_copy();
    // Pictures of the canvas's size made since start-up to keep what lies under a cover (in a
    // cover's first frame when no spare stands ready, or ahead by make_spare_copy).
    long long cover_pictures_made() const { return cover_pictures_made_; }
    // Saves a region (room units) of the copy as PNG at a full path.
    bool screen_copy_save_png(const std::string& path, double x, double y, double w, double h);
    // The same region as the bytes of a PNG file, for a write through the storage layer.
    bool screen_copy_encode_png(double x, double y, double w, double h, std::string& out);
    // The same region's pixels read now, and a function that encodes them as those bytes when it is
    // called, on any thread (empty bytes on failure): the encoding can be left to the storage's
    // writer. An empty function when the region cannot be read.
    // The pixels are encoded on a thread of their own as soon as they are read, in the order read,
    // and let go then: what waits for the function's call is the PNG's bytes.
    std::function<std::string()> screen_copy_png_later(double x, double y, double w, double h);
    // The number of regions read by screen_copy_png_later whose pixels are still held, and a wait
    // until every region read is encoded (for tests).
    static size_t copy_pixels_held();
    static void wait_copy_encodes();
    // Saves the last complete frame as shown (room and GUI layers) as PNG.
    bool save_frame_png(const std::string& path);
    // One pixel of the last complete frame as shown, 0xRRGGBB (tests look at what a screen shows), in
    // the canvas's pixels (on a port: from the port's left edge).
    bool frame_pixel(int x, int y, uint32_t& rgb);
    // Every pixel of the last complete frame as shown on the whole display, bands included, 0xRRGGBB,
    // row by row.
    bool frame_pixels(int& w, int& h, std::vector<uint32_t>& rgb);
    // The pixels of a PNG file, 0xRRGGBB, row by row (tests compare pictures with stored ones).
    static bool png_pixels(const std::string& path, int& w, int& h, std::vector<uint32_t>& rgb);

    // Overlays of the platform layer drawn above the GUI layer (the ad banner).
    bool banner_shown = false;
    int banner_w() const;
    int banner_h() const;

    SDL_Texture* make_target(int w, int h);
    // A texture is about to be destroyed, or a picture made at other sizes from its source is (the
    // texture or the Sprite): the copies kept of it go with it.
    void forget_source(const void* source);
    // A picture painted in bands ahead is about to be destroyed: what was painted of it goes.
    void forget_banded(const void* source);
    // Destroys a texture of this renderer once no frame list still draws it (at once when none does).
    void retire_texture(SDL_Texture* t);
    // A picture, shape or picture's own texture of w x h pixels is about to be made. In a new
    // screen's first frame, once what it makes comes to a quarter of the canvas, the pictures of
    // the screen before that this one has not drawn are let go first (they would go in its second
    // frame), so the two screens' pictures never stand side by side.
    void making(int w, int h);
    // Pixels of every picture kept for drawing: pictures at their drawn sizes, shapes, texts and the
    // pictures' own textures (not the canvas, the screen copy or the picture under a fade).
    long long picture_pixels_held() const;
    // The next frame is drawn in full, whatever the last one showed.
    void redraw_all() { frames_.redraw_all(); }
    // Draws the last frame listed onto the canvas.
    size_t listed_draws() const { return frames_.last().cmds.size(); }
    // Canvas pixels the last frame drew (its changed regions; the whole canvas when drawn in full).
    long long redrawn_pixels() const { return redrawn_px_; }
    // Pixels of shapes and of pictures at a new size painted (rasterised) in the last frame drawn:
    // what a frame pays beyond its copies and blends.
    long long painted_pixels() const { return painted_px_; }
    // Triangles shaded pixel by pixel by the renderer since start-up (shapes painted, geometry drawn
    // outside a frame's list): a large shape painted so pays for every pixel it covers.
    long long shaded_triangles() const { return shaded_triangles_; }
    // While on, each frame drawn only in part is checked against the same list drawn in full;
    // differing frames are counted (a test of the comparison, slow).
    void verify_partial_frames(bool on) {
        verify_ = on;
        verify_failures_ = 0;
        verified_frames_ = 0;
    }
    int partial_frame_failures() const { return verify_failures_; }
    // On the software renderer translucent fills, a fade's cover among them, are blended in a loop
    // of our own, and a rounded gradient is shaded a strip of rows at a time (inside a painted
    // picture, straight into it), to the same pixels as the renderer's ways (off: the renderer's
    // blends, and each gradient shaded whole as a shape of its own; tests compare the two).
    void own_blends(bool on) { own_blends_ = on; }
    // Frames checked so (since the check was turned on).
    long long partial_frames_checked() const { return verified_frames_; }
    // Canvas pixels the last frame drew into the picture kept under a translucent cover (see
    // flush_frame); 0 when it had none or nothing under it changed.
    long long redrawn_under_pixels() const { return redrawn_under_px_; }
    // A picture is kept under a translucent cover of the canvas.
    bool keeps_under_cover() const { return under_ != nullptr; }
    // Whole-canvas copies from one canvas-sized picture into another made by frames drawn since
    // start-up (the canvas into the picture kept under a fade, or that picture into the canvas).
    long long whole_canvas_copies() const { return whole_copies_; }
    // Pixels blended through a band of memory since start-up (read out of a texture, blended there
    // and copied back): what a blend costs where it cannot be done in the texture's own pixels.
    long long banded_pixels() const { return banded_px_; }
    // Pixels of pictures with an alpha channel copied since start-up that the renderer blended
    // pixel by pixel (pictures whose pixels are not known, such as texts, or small ones).
    long long renderer_blended_pixels() const { return renderer_blended_px_; }
    // A leave path has begun, its fade comes within a few frames: with no canvas-sized picture
    // spare, one is made ready for the fade's first frame (a fresh one is the whole screen's page
    // faults in the frame), its memory mapped and faulted in on another thread from the end of the
    // frame that asked (unless its fade came in that frame) and the texture made in a later frame's
    // spare time (make_spare_ahead).
    void ready_spare_ahead();
    void make_spare_ahead(std::chrono::steady_clock::time_point until);

    // Foresight. What each screen had to make while it was drawn is remembered for the app's life:
    // its SVG and painted pictures at the pixel sizes drawn (a size a picture only passed through
    // is not kept), and the texts made in its first frames. When a leave path starts towards a
    // screen, `foresee` has its pictures made ahead: the SVG frames by the worker, and on this
    // thread, in the spare time of the frames before and after it comes (prepare_foreseen), its
    // painted pictures and texts and the upload of the worker's pixels. So a screen entered again
    // draws its first frames from ready textures. What was made for a screen that does not come is
    // let go within a couple of seconds.
    // A screen not drawn yet in this run has what `first_pictures` names made so.
    void foresee(const std::string& screen, const std::function<void()>& first_pictures = {});
    // Makes foreseen pictures one at a time while the clock is before `until`.
    void prepare_foreseen(std::chrono::steady_clock::time_point until);
    bool has_foreseen() const { return !to_prepare_.empty() || !named_.empty(); }
    // Naming ahead. A screen, or what it sets up, names the pictures and texts it will draw before
    // it first draws them (a table's mat and boards at its set-up, drawn once its shoe is prepared,
    // a visit first or not): a picture's frame at the scale it will be drawn at, a text in the style
    // it will be drawn in, each in the room or (gui) the GUI layer, so the pixel sizes are worked out
    // as the drawing works them out. They are made in the spare time of the frames after the
    // screen's first, and kept for the screen until drawn; what it has not drawn goes with it.
    void foresee_picture(const std::string& name, int frame, double xs = 1, double ys = 1, bool gui = false);
    void foresee_text(const std::string& s, const TextStyle& st, bool gui = false);
    // Named ahead and not yet made.
    size_t named_ahead() const { return named_.size(); }
    // A picture an overlay of the screen (a page) named ahead or drew and shows no more: what is
    // still to be made of it is not made, its textures go, and no screen remembers it as its own
    // (a later visit does not make it ahead).
    void let_go(const std::string& name);
    // Pictures made inside frames since the program started that no foresight had made ready: SVG
    // frames rasterised, pictures painted in code, texts made (tests keep it still over the first
    // frames of a screen entered again).
    long long made_unforeseen() const { return unforeseen_; }
    // Of them, the pictures (SVG frames and pictures painted in code), which cost a frame the most.
    long long pictures_made_unforeseen() const { return pictures_unforeseen_; }
    void count_unforeseen(bool picture = true) {
        if (preparing_) return;
        ++unforeseen_;
        if (picture) ++pictures_unforeseen_;
    }
    // Texts made since the program started (in frames or ahead of them).
    long long texts_made() const { return texts_made_; }
    // Pictures kept at a size (copies at the sizes drawn, and the pictures' own textures).
    size_t pictures_kept() const;
    // A picture made at w x h pixels from its source (SVG or painter) that the current screen keeps.
    void remember_picture(const Sprite& s, int frame, int w, int h);
    // A painted picture's texture begun ahead in bands, handed over with the row its painting has
    // reached (`from`), to be finished by its caller; null when none was begun.
    SDL_Texture* take_banded(const Sprite& s, int frame, int w, int h, int& from);
    // The rows of a painted picture w pixels wide painted in one band ahead: about 96K pixels, what
    // a frame's spare time paints at 1440 x 3200 (a mat of 1360 x 640 took 22-25 ms whole).
    static int band_rows(int w);
    // Tests: the pixels (0xAARRGGBB, row by row) of a painted picture's frame at pw x ph pixels,
    // painted whole (rows 0), or ahead in bands of `rows` rows and finished as a frame drawing it does.
    bool painted_pixels(const Sprite& s, int frame, int pw, int ph, int rows, std::vector<uint32_t>& argb);
    // What is made from now on is remembered as the named screen's, not the current one's (made in
    // another screen's idle frames ahead of its first visit, so that its later visits foresee it too);
    // empty: the current screen's again.
    void remember_as(const std::string& screen);

    // Layout tests: while on, every frame drawn with pixels keeps what it put on the screen, in order
    // (the list starts anew with each frame; painting a picture in code is not recorded).
    void record_draws(bool on) {
        recording_ = on;
        records_.clear();
        painted_.clear();
    }
    bool recording_draws() const { return recording_; }
    const std::vector<DrawRecord>& draw_records() const { return records_; }
    // Texts painted into pictures made in code while recording, in the picture's own pixels (`by`
    // names the picture, the clip is the picture's size), and the rounded faces painted there
    // (pictures named "face"); kept until recording is turned on again.
    const std::vector<DrawRecord>& painted_records() const { return painted_; }
    // While on, what is recorded is the frozen screen a dialog redraws under itself.
    void set_backdrop(bool on) { backdrop_ = on; }
    const std::string& painting() const { return painting_; }
    int painting_frame() const { return painting_frame_; }
    void set_painting(const std::string& picture, int frame = 0) {
        painting_ = picture;
        painting_frame_ = frame;
    }

private:
    void apply(double& x, double& y) const;
    // Pixels per unit of the space text is measured in: GUI pixels while the GUI layer is drawn,
    // otherwise room units. A picture painted in code is painted in room units whichever layer
    // first draws it, so a label fitted there is measured at the scale it is painted at.
    double space_scale() const {
        if (!painting_.empty()) return sx_;  // painted at the picture's own pixel size
        return engine().drawing_gui() ? 1.0 : raster_scale_;
    }
    double unit_x() const { return sx_; }
    double unit_y() const { return sy_; }
    void set_color(uint32_t c, double a);
    struct Glyphs;
    SDL_Texture* text_texture(const std::string& s, const TextStyle& st, int& w, int& h, double& unit_scale);
    void circle_geometry(double cx, double cy, double pr, double ir, int seg, const SDL_Color& c, bool disc);
    void round_rect_geometry(double x1, double y1, double x2, double y2, double radius, uint32_t color, double alpha,
                             bool outline, double thickness);
    void* font(Face f, int px);

    // Headless on another renderer than the software one (BACCARAT_RENDERER): a window never
    // shown holds the renderer, and the display is a picture of its own (output_).
    bool init_hidden(int w, int h, const std::string& driver, std::string& err);
    SDL_Window* hidden_window_ = nullptr;
    SDL_Texture* output_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* headless_surface_ = nullptr;
    bool make_software_renderer();
    SDL_Texture* canvas_ = nullptr;
    SDL_Texture* surf_ = nullptr;
    // The screen copy is made lazily: until asked for (a snapshot, a strip) it is the room layer's
    // part of a frame list (of this frame once its room layer ended, else of the last frame drawn).
    bool surf_lazy_ = false;
    bool copy_from_current_ = false;
    // The list whose room layer the copy not yet made is.
    const DrawList& copy_list() const { return copy_from_current_ ? frames_.current() : frames_.last(); }
    bool materialize_copy();
    // The pixels of a part of the screen copy (pixels of the canvas), painting only that part when
    // the copy is not made yet; null when they cannot be read.
    SDL_Surface* read_copy_part(const SDL_Rect& part);
    bool surf_enabled_ = false;

    void make_canvas();
    SDL_Surface* read_whole_frame();
    // Every draw onto the canvas between begin_frame and end_frame, and the last frame's.
    FrameList frames_;
    long long redrawn_px_ = 0, redrawn_under_px_ = 0, painted_px_ = 0, shaded_triangles_ = 0, copy_redrawn_px_ = 0;
    // The texture of the last frozen copy lent out, and the spare one a copy left (see
    // copy_textures_made) with the frame it was left in.
    SDL_Texture* lent_copy_ = nullptr;
    SDL_Texture* spare_copy_ = nullptr;
    uint64_t spare_since_ = 0;
    bool hold_spare_ = false;
    long long cover_pictures_made_ = 0;
    long long copy_textures_made_ = 0;
    // Keeps a texture no list draws any more as the spare when it has the canvas's size and none
    // is kept yet; the spare (null when none, or when the canvas has another size now).
    bool keep_spare(SDL_Texture* t);
    SDL_Texture* take_spare();
    // A texture of the canvas's size for a cover's kept picture or a frozen copy: the spare when
    // one is held, else one of the memory a leave path or a press is mapping for it (waited for),
    // else a fresh one; `made` when it is not the spare.
    SDL_Texture* full_screen_texture(bool& made);
    bool verify_ = false;
    int verify_failures_ = 0;
    long long verified_frames_ = 0;
    // The picture under a translucent cover of most of the canvas (a fade), and the frames since
    // one was last needed (it is given back after a while).
    SDL_Texture* under_ = nullptr;
    int under_idle_ = 0;
    long long whole_copies_ = 0;
    long long banded_px_ = 0;
    long long renderer_blended_px_ = 0;
    bool spare_ahead_ = false;   // its memory is being mapped
    bool spare_wanted_ = false;  // and no cover or copy has taken it since a leave path or press asked
    // Draws l[from, to) into the current target, in the regions (null: all of it), cleared first
    // when asked; the pixels drawn.
    long long draw_regions(const DrawList& l, size_t from, size_t to, const std::vector<PixelBox>* regions,
                           bool clear);
    // Copies the regions (null: all) of one canvas-sized texture into the same place of another.
    void copy_regions(SDL_Texture* from, SDL_Texture* to, const std::vector<PixelBox>* regions);
    void check_partial_frame(const DrawList& l);
    // A translucent fill of the current target done the software renderer's fast way (false: not
    // done, draw it the renderer's way).
    bool blend_fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a, const SDL_FRect& dst);
    // The canvas in the regions (null: all of it) as the picture under a fade's cover (`under`: the
    // one kept, or the copy that lies under the cover) with the cover blended over it, in one pass
    // (false: not done, nothing drawn).
    bool cover_from_under(const DrawList& l, size_t cover, const std::vector<PixelBox>* regions, SDL_Texture* under);
    // The box's pixels of the current target with a colour blended over them, written into `to`.
    bool blend_rows(SDL_Texture* to, const PixelBox& box, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // The pixels a fill of dst covers, within the clip and the canvas.
    PixelBox fill_box(const SDL_FRect& dst, const PixelBox& clip) const;
    bool software_ = false;  // the renderer draws with the CPU
    bool own_blends_ = true;
    // A copy of a painted picture at an opacity done the software renderer's fast way (false: not
    // done, nothing drawn).
    bool blend_copy(SDL_Texture* t, const DrawCmd::Key& k);
    // A texture's own pixels on the software renderer (and its size), where our blends read and
    // write them in place; null where they are not known (see find_own_pixels).
    uint32_t* own_pixels(SDL_Texture* t, int& w, int& h) const;
    void find_own_pixels(SDL_Texture* t, uint8_t* block, size_t size, int w, int h);
    static constexpr int kBandRows = 32;
    bool band_texture();
    SDL_Texture* blend_band_ = nullptr;  // rows being blended, as wide as the canvas
    std::vector<uint32_t> band_words_;   // a picture's rows, and their opacities, beside them
    std::vector<SDL_Texture*> retired_;
    // A group's picture (see begin_group): the draws it holds, moved to its corner, its texture
    // (null when it could not be made) and the part of it painted so far.
    struct Group {
        const void* id = nullptr;
        DrawList draws;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        PixelBox painted{0, 0, 0, 0};
        uint64_t used = 0;
    };
    std::vector<Group> groups_;
    long long group_pictures_made_ = 0;
    bool groups_on_ = true;
    // The group's draws painted into its picture, in the region (of the picture's pixels).
    void paint_group(Group& g, const PixelBox& region);
    void free_groups(bool all);
    // The drawing primitives of the renderer: listed while drawing onto the canvas in a frame,
    // done at once otherwise (painting pictures, outside frames).
    bool listing_now();
    void put_copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst);
    void put_copy_ex(SDL_Texture* t, const SDL_FRect& dst, double angle, const SDL_FPoint& centre, int flip);
    void put_fill(const SDL_FRect& r);
    // A fill of a shape: inside a picture being painted by the CPU, a translucent one is blended by
    // our own loop (see blend_fill), to the renderer's pixels; otherwise as put_fill.
    void fill_shape(const SDL_FRect& r);
    void put_geometry(const SDL_Vertex* v, int nv, const int* idx, int ni);
    void run_cmd(const DrawList& l, const DrawCmd& c);
    // Draws l[from, to) clipped to the region (null: the canvas), from the last draw that hides the
    // region's earlier ones unless told not to skip them (the check of a partial frame).
    void run_list(const DrawList& l, size_t from, size_t to, const PixelBox* region, bool skip_hidden = true);
    void flush_frame();
    void drop_lists();
    void free_retired();
    bool surf_valid_ = false;
    int w_ = 0, h_ = 0;
    double raster_scale_ = 1;
    // Current transform: pixel = (p - ox) * sx + px
    double ox_ = 0, oy_ = 0, sx_ = 1, sy_ = 1, px_ = 0, py_ = 0;
    std::unordered_map<uint64_t, void*> fonts_;
    struct CachedText {
        SDL_Texture* tex;
        int w, h;
        uint64_t used;
    };
    std::unordered_map<std::string, CachedText> text_cache_;
    std::unordered_map<std::string, std::vector<std::string>> wrap_cache_;
    // Widths in pixels of texts measured in each open font, by the font's key in fonts_ (texts are
    // measured every frame to be fitted and centred, and a text's width in one font never changes).
    std::unordered_map<uint64_t, std::unordered_map<std::string, int>> widths_;
    uint64_t text_tick_ = 0;
    // The key of a text in text_cache_, and a text made into it (at its font, in its colour).
    static std::string text_key(Face face, int px, uint32_t color, const std::string& s);
    SDL_Texture* make_text(void* font, std::string key, const std::string& s, uint32_t color, int& w, int& h);

    // Foresight (foresight.cpp): what a screen made, by screen (a picture: its name, frame and pixel
    // size; a text: the text, its face, pixel size and colour).
    struct Made {
        bool text = false;
        std::string name;
        int frame = 0, w = 0, h = 0;
        uint32_t color = 0;
        uint64_t made = 0;  // the frame it was made ahead in (0: it was kept already)
    };
    struct ScreenMemory {
        std::unordered_set<std::string> keys;
        std::vector<Made> pictures, texts;
    };
    std::unordered_map<std::string, ScreenMemory> memory_;
    void remember(Made m, bool named = false);
    void remember_text(Face face, int px, uint32_t color, const std::string& s);
    // Whether the picture or text is ready (a texture at that size).
    bool ready(const Made& m);
    void prepare(const Made& m);
    // Makes what `list` holds while the clock is before `until`, each at most once; what was made
    // goes to `made` (null: held for this screen until drawn).
    void make_ahead(std::deque<Made>& list, std::chrono::steady_clock::time_point until, std::vector<Made>* made);
    // Paints a painted picture made ahead in bands of rows, while the clock is before `until` (one
    // band at least); true once its last row is painted (prepare then hands it to where it is kept).
    // (Bands of `rows` rows; 0: band_rows.)
    bool paint_bands(const Sprite& s, const Made& m, std::chrono::steady_clock::time_point until, int rows = 0);
    // Pictures painted in part, by picture, frame, width and height: the rows painted so far, and the
    // frame they were last painted in (one not painted on for a while is let go).
    struct Banded {
        SDL_Texture* tex = nullptr;
        int next = 0;
        uint64_t painted = 0;
        std::chrono::steady_clock::duration longest{};  // the longest band painted so far
        int waited = 0;                                   // frames it has waited for time enough since
    };
    std::map<std::tuple<const void*, int, int, int>, Banded> banded_;
    // A band of a picture is being painted (see make_cached).
    bool banding_ = false;
    // Lets go of the pictures painted in part (all, or those not painted on since the frame `since`).
    void drop_banded(uint64_t since = UINT64_MAX);
    void name_ahead(Made m);
    // At each frame: the foreseen screen came (what was made for it counts as its own), another
    // came, or it has not come for a while (what was made for it is let go).
    void follow_foresight(bool new_screen);
    // Forgets what every screen made, and any foresight under way.
    void forget_foresight();
    std::string foreseen_;
    std::string remember_as_;
    std::deque<Made> to_prepare_;
    std::vector<Made> prepared_;
    // Named ahead by the screen named_for_, to be made.
    std::deque<Made> named_;
    std::string named_for_;
    bool naming_foreseen_ = false;  // what is named is for the screen foreseen
    uint64_t foreseen_tick_ = 0;
    bool preparing_ = false;
    long long unforeseen_ = 0, pictures_unforeseen_ = 0;
    long long texts_made_ = 0;
    bool recording_ = false;
    bool backdrop_ = false;
    bool moving_ = false;  // within sprite_moving
    std::vector<DrawRecord> records_, painted_;
    std::string painting_;
    int painting_frame_ = 0;
    double clip_[4] = {0, 0, 0, 0};
    bool cull_ = false;  // the view drawn in culls (View::cull)
    void record(DrawRecord::Kind k, const std::string& what, double x1, double y1, double x2, double y2,
                double alpha, double text_px = 0, int frame = 0, uint32_t color = 0, bool round = false,
                double line = 0);

    // Copies of pictures at the pixel sizes they are drawn at (a picture stretched or scaled the
    // same way frame after frame: backgrounds, the app bar), and shapes painted once (rounded
    // rectangles): drawn afterwards as whole-pixel copies, the renderer's fast path. A size is made
    // the first time it is asked for and kept on trial: not asked for in the next frame (an animated
    // scale), it is let go, so such sizes do not fill the cache.
    struct Scaled {
        SDL_Texture* tex;
        uint64_t used;
        bool on_trial = false;  // made in frame `used`, not yet asked for in a later one
        bool gui = false;       // last drawn in the GUI layer
        bool held = false;      // named ahead and not drawn yet: kept while its screen stands
    };
    // By source (the texture scaled, or the Sprite made anew), frame, width and height.
    std::map<std::tuple<const void*, int, int, int>, Scaled> scaled_;
    bool opaque_picture_ = false;  // a background is being drawn: copied without blending
    std::unordered_map<std::string, Scaled> shapes_;
    uint64_t frame_tick_ = 0;
    // The screen the last frame drew, and the frame it first drew (see begin_frame).
    std::string screen_seen_;
    uint64_t screen_since_ = 0;
    // Pixels made in the new screen's first frame while the last screen's pictures are still kept.
    long long made_in_first_ = 0;
    bool left_behind_ = false;  // the first frame has not let the last screen's pictures go yet
    // Lets go of what the screen drawn since screen_since_ has not drawn (sparing what was last
    // drawn in the GUI layer when asked).
    void drop_left_behind(bool spare_gui);
    bool trials_ = false;  // some entry is on trial
    // Marks the entry used in this frame; true when its texture is due to be made now.
    bool make_cached(Scaled& e, bool fresh);
    // Ends the trial of the other frames of a picture kept at w x h pixels, made in an earlier frame.
    void confirm_size(const Sprite& s, const void* source, int frame, int w, int h);
    // Whether another frame of the picture is kept at w x h pixels (not on trial), asked for since the
    // frame `since`.
    bool other_frame_kept(const void* source, int frame, int w, int h, uint64_t since) const;
    // Lets go of the sizes not drawn for a while.
    void age_out_scaled();
    // A box of canvas pixels that a frame's draw onto the canvas would put wholly outside the port of
    // a view that culls (View::cull): such a draw shows nothing, so its picture or text is not made.
    // Drawn as ever while draws are recorded, and into pictures.
    bool outside_port(double x1, double y1, double x2, double y2) const;
    // A picture's frame at w x h pixels, made at that size and kept; null when only the renderer
    // can scale it.
    SDL_Texture* scaled_copy(const Sprite& s, int frame, SDL_Texture* src, int w, int h);
    // A shape painted at w x h pixels and kept.
    SDL_Texture* cached_shape(const std::string& key, int w, int h, const std::function<void()>& paint);
    // The same cache, the picture's pixels written by `fill` (false: nothing made).
    SDL_Texture* cached_surface(const std::string& key, int w, int h, const std::function<bool(SDL_Surface*)>& fill);
    void drop_scaled();
    // Copies a texture at whole pixels, unscaled.
    void blit(SDL_Texture* t, double x, double y, int w, int h);
    // The display's picture of the last frame: the bands, and the canvas in its port (drawn into the
    // renderer's own target: the window, or the headless picture).
    void compose_output();
    int out_w_ = 0, out_h_ = 0, port_x_ = 0;
    uint32_t band_color_ = 0x000000;
};

Gfx& gfx();

}  // namespace plat
