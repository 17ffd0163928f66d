// The options screen: a full-screen overlay that freezes the screen it opens on and shows one page:
// the options page (the user's settings as check boxes), the legal notice, the about page, the paused
// page of the two simulators (the frozen screen as it stood) or the chips-and-plaques exchange page of
// the eights table. At most one exists. The options, legal and about pages scroll by dragging.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"

// The overlay's globals: the top margin of its pages under the bar, the y of each option row and the
// working counts of the exchange page (chips of 888, 8,888, 88,888 and 888,888).
#define OPTIONS_NUMBERS(X) \
    X(pause_sim) X(banner_height) X(plaques_888) X(plaques_8888) X(plaques_88888) X(plaques_888888)

namespace g {
#define BACCARAT_NUM(n) inline double n = 0;
// pause_sim: 1 while the options screen shows the paused-simulator page.
OPTIONS_NUMBERS(BACCARAT_NUM)
#undef BACCARAT_NUM
// The y of the option rows (entries 1 to 5 and 9; the check boxes follow them).
inline std::array<double, 15> opt_y{};
}  // namespace g

namespace shell {

// The options page's texts, as the page shows them.
namespace options_text {
inline constexpr const char* global = "GLOBAL SETTINGS";
inline constexpr const char* tracker = "TRACKER MODE";
inline constexpr const char* practice = "PRACTICE MODE";
inline constexpr const char* simulator = "PELLA RUON SIMULATOR";
inline constexpr const char* about = "ABOUT APP";
}  // namespace options_text

class ob_draw_options : public plat::Instance {
    BACCARAT_KIND(ob_draw_options, plat::Instance)
public:
    enum class Page { options, legal, about, paused, plaques };

    void create() override;
    void alarm(int n) override;
    void step() override;
    void draw() override;
    void draw_gui() override;
    void destroy() override;

    // Page flags; at most one is 1, none selects the options page. The paused page's flag is the
    // global g::pause_sim, which the simulators read.
    double legal = 0, about = 0, plaques = 0;
    Page page() const;
    // The page's name as the app bar titles it.
    std::string page_name() const;
    static std::string name_of(Page p);

    // Scrolling: how far the content is moved up (never above 0), the glide speed, the pointer's y in
    // the previous frame, the scroll bar's opacity counter and the content height of the page.
    double offset = 0, dragy = 0, mouse_yprevious = 0, sidebar_alpha = 0, height = 0;
    // The content's top: banner_height + offset.
    double yy() const;
    // The content height of a page (0 for the pages that do not scroll).
    static double content_height(Page p);

    std::unique_ptr<plat::Sprite> bg_pause;  // the frozen screen under the paused page; null on the others

    // Opens the paused-simulator page (removing any options screen that stands).
    static ob_draw_options* open_paused_page(double x, double y);
    // Opens a page as the app menu does: removes any options screen, makes a fade-out overlay, then
    // the page, which starts at its top.
    static ob_draw_options* open_page(Page p);
    // Closes the options screen as its close buttons do: wakes every frozen instance, removes the
    // overlay, makes a fade-out overlay (unless told not to) and closes the app menu.
    static void close(bool fadeout = true);
    // Names ahead what the about (part 0), legal (1) and options (2) pages draw: their pictures,
    // texts and titles in the bar, so that the first frame of the one that opens copies ready
    // pictures. The app menu, whose rows open them, names a part a frame as it opens (wrapping a
    // page's texts to name their lines takes a frame some milliseconds).
    static constexpr int kPageParts = 3;
    static void foresee_page(int part);
    // Lets go of the pictures of the three pages, but those that page `keep` draws (none when it is
    // none of them): what they named ahead or drew and no page shows.
    static void let_go_pages(Page keep);
    // Names ahead the exchange page's texts for the holdings now (its opener does as it is pressed;
    // its pictures are named with the eights table's).
    static void foresee_plaques_page();

private:
    void draw_options_page();
    void draw_legal_page();
    void draw_about_page();
    void draw_plaques_page();
    void draw_scroll_bar();
};

// What the eights table gives the exchange page: its arrows and buttons, made one frame after the
// page opens (after the working counts were copied from the holdings). Left empty, the page shows
// the counts with no controls.
struct OptionsHooks {
    std::function<void(ob_draw_options& page)> plaques_controls;
};
OptionsHooks& options_hooks();

// An option check box of the options page: `type` says which option (1 to 9), `num` which row it
// follows. Frame 0 shows the option off, 1 on. A press flips the option and writes the twelve option
// keys to the settings file in one access.
class ob_tick : public plat::Instance {
    BACCARAT_KIND(ob_tick, plat::Instance)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void tap_press() override;
    double type = 1, num = 1;
};

// The option a check box type stands for (nullptr for a type with no option).
double* option_global(int type);

// The close button at the bottom of the options page.
class ob_resume_bot : public plat::Instance {
    BACCARAT_KIND(ob_resume_bot, plat::Instance)
public:
    void create() override;
    void step() override;
    void tap_release() override;
    void alarm(int n) override;
};

// The close button under the legal and about pages. Its removal, by whatever path, wakes the screen,
// makes a fade-out overlay and closes the app menu.
class ob_resume_legal : public plat::Instance {
    BACCARAT_KIND(ob_resume_legal, plat::Instance)
public:
    void create() override;
    void step() override;
    void end_step() override;
    void tap_release() override;
    void alarm(int n) override;
    void destroy() override;
};

// The options page's layout, from the content's top: where each header and option row stands.
struct OptionsRow {
    const char* header;  // non-null for a section header
    const char* label;   // non-null for an option row
    int type;            // the check box's type (and `opt_y` entry) of an option row
    double y;
};
extern const OptionsRow kOptionsLayout[10];
inline constexpr double kAboutHeaderY = 1051;  // 124 below the last option row
inline constexpr double kResumeBotY = 1500;
inline constexpr double kResumeLegalY = 3250;
inline constexpr double kResumeAboutY = 2950;
inline constexpr double kTickX = 620;

// Makes the fade-out overlay that uncovers a page or the screen behind it; when one is still fading,
// it starts again from black instead, so two closings in one frame do not darken the screen twice.
void fade_out_once();

void register_options_globals();

}  // namespace shell
