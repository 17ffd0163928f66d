// The history of the ultra-high-speed runs: the list of stored runs (screen ViewerMenu) and the page
// of one run (screen BrixelViewer) with its report and its scoreboard strips, three shoes a page.
// Both delete a run's scorecards behind a question; its report and keys stay.
#pragma once
#include <array>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"

// The run handed to the run page and its shoe count as the list showed it (a number, or "No data.");
// 1 while the list must greet the user with the deletion made on a run page.
#define VIEWER_NUMBERS(X) X(selected_scoreboard) X(viewer_deleted_msg)
#define VIEWER_STRINGS(X) X(cycles_scoreboard)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
#define BACCARAT_STR(n) inline std::string n;
VIEWER_NUMBERS(BACCARAT_NUM)
VIEWER_STRINGS(BACCARAT_STR)
#undef BACCARAT_NUM
#undef BACCARAT_STR
}  // namespace g

namespace simulators {

inline constexpr double kRowH = 96;

// One listed run.
struct history_row {
    long run = 0;
    std::string cycles;  // the shoe count, or "No data."
    std::string date;    // the date text, or "No data."
};

// The listed runs, newest first: every run whose first scorecard text is in the folder (one listing
// of it, whatever Number says), with its keys read in one opening of Bug.ini. Deletions a kill cut
// short are finished first.
std::vector<history_row> read_history();

// The largest strip picture the run page decodes, in pixels: the strip is 720 x 210 units, stored at
// the display's scale; anything larger is no strip of this app and leaves its place empty.
inline constexpr int kStripMaxPixelsW = 720 * 4, kStripMaxPixelsH = 210 * 4;
// The largest strip file read (bytes).
inline constexpr size_t kStripMaxBytes = 16u << 20;

// The history list.
class ob_viewer_menu : public plat::Instance {
    BACCARAT_KIND(ob_viewer_menu, plat::Instance)
public:
    void create() override;
    void step() override;
    void end_step() override;
    void alarm(int n) override;
    void draw() override;
    void screen_start() override;

    void build();
    // Rows drawn (the empty row counts) and the content's height.
    int rows_drawn() const { return rows.empty() ? 1 : static_cast<int>(rows.size()); }
    double content_height() const;
    // The row index under a room y, -1 for none (the empty row is never a run).
    int row_at(double y) const;
    void ask_delete(long run);

    std::vector<history_row> rows;
    double offset = 0, movement = 0, bar_strength = 0;
    double prev_y = 0, hold_origin = 0, hold_count = 0;
    double press_y = 0, release_y = 0;
    bool press_in_row = false;
    long asked_run = 0;
    bool question_open = false;
    bool active_list = true;
    plat::Handle<> close_button;
};

// The close button under the last row: a new run in the simulator.
class ob_close_history : public plat::Instance {
    BACCARAT_KIND(ob_close_history, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_release() override;
    void alarm(int n) override;
};

// The run page.
class ob_viewer : public plat::Instance {
    BACCARAT_KIND(ob_viewer, plat::Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void draw() override;
    void draw_gui() override;
    void key_press(const plat::KeyEvent& k) override;
    void destroy() override { leave(); }
    void screen_end() override { leave(); }
    void game_end() override { leave(); }

    void turn(int by);
    void free_strips();
    void update_arrows();
    int strips_held() const;
    // The app menu or the options screen stands over the page: it neither runs nor draws.
    static bool covered();
    // Pages whose strips were decoded inside a frame, since the program started (a page read ahead
    // is decoded on a worker thread instead).
    static inline long long decoded_in_frames = 0;

    long run = 0;
    int pages = 1;
    int page = 0;
    using StripPictures = std::array<std::unique_ptr<plat::Sprite>, 3>;
    using StripFiles = std::array<std::optional<std::string>, 3>;
    StripPictures strips;
    std::array<std::string, 3> marks;
    std::array<std::string, 16> report;
    bool report_found = false;
    bool tie_line = false;
    double overlay = 1;
    bool loaded = false;

    // A page's strips read, and decoded on a worker thread, while the page beside it stands: a turn
    // to it then takes the pictures made from the very bytes its files hold, without decoding them
    // in its frame. Both neighbours of the page shown are read so, and the page left is kept.
    struct Ahead {
        long run = 0;
        int page = -1;
        StripFiles files;
        std::array<std::string, 3> marks;  // the captions' marks as the scorecards stood
        std::future<StripPictures> pictures;
        std::optional<StripPictures> done;  // taken from the future once it was ready
        bool live() const { return done || pictures.valid(); }
        // The pictures if their decoding has ended (never waits for it), or null.
        StripPictures* ready();
        // The pictures, waiting for the decoding if it is still under way.
        StripPictures take();
    };
    static Ahead page_ahead(long of_run, int of_page);
    // Pages read ahead since the program started.
    static inline long long pages_read_ahead = 0;
    // Every page read ahead is decoded (tests wait for the worker so).
    bool pages_ahead_decoded();
    // The first page of the run the list is opening (g::selected_scoreboard), read ahead from the
    // tap that opens it: the list's fade gives the decoding its time. The run page takes it.
    static void read_first_page_ahead();
    // Lets it go (a screen other than the run page came after the tap).
    static void drop_first_page_ahead();

private:
    // The strip files of a page of a run, read now (none where the page has no such cycle or its
    // file is missing or too large).
    static StripFiles read_strips(long of_run, int of_page);
    void read_ahead(int of_page);
    // The page shown kept, with the bytes it was decoded from, for a turn back to it.
    void keep_shown();
    void drop_ahead();
    // Its strips, the pages read ahead and the spare screen picture its turns' overlays reuse go.
    void leave();
    Ahead* ahead_of(int of_page);
    std::vector<Ahead> ahead;
    StripFiles shown_files;
    // The page's parts: all of them, or the first ones up to a cost of `parts` (while "Loading..."
    // covers it).
    void draw_page(int parts);
    int warm = 0;  // the cost of the parts drawn under the loading cover so far
    bool report_read = false;
};

// The page's buttons; each shows frame 1 under the pointer, 2 when greyed (ignoring releases).
class viewer_button : public plat::Instance {
    BACCARAT_KIND(viewer_button, plat::Instance)
public:
    void step() override;
    void alarm(int n) override;
    void tap_release() override;
    virtual void act() {}
    virtual bool should_grey() const { return false; }
    bool greyed = false;
};

class ob_backk : public viewer_button {
    BACCARAT_KIND(ob_backk, viewer_button)
public:
    void create() override;
    void act() override;
    bool should_grey() const override;
};
class ob_next : public viewer_button {
    BACCARAT_KIND(ob_next, viewer_button)
public:
    void create() override;
    void act() override;
    bool should_grey() const override;
};
class ob_trash : public viewer_button {
    BACCARAT_KIND(ob_trash, viewer_button)
public:
    void create() override;
    void act() override;
    void alarm(int n) override;
    bool question_open = false;
};
class ob_back_brixel : public viewer_button {
    BACCARAT_KIND(ob_back_brixel, viewer_button)
public:
    void create() override;
    void act() override;
    void alarm(int n) override;
};

// The page count of a run: its shoe count in threes, rounded up; for a count that is no number
// ("No data."), as many pages as its highest stored scorecard needs (at least one).
int page_count(const std::string& cycles, double run);

void register_viewer();

}  // namespace simulators
