// The dialogs end to end over the start menu: the question's answers through the asker's timers, the
// keypad's range and its hand-back, the message box's replacement of its text, the freeze and wake of
// the screen, the toast and the keypad on real time, and the snapshot behind the boxes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "picture_check.h"
#include "game_fixture.h"
#include "platform/datetime.h"
#include "platform/engine/gfx.h"
#include "platform/vars.h"
#include "shell/app_wide.h"
#include "shell/dialogs.h"
#include "shell/globals.h"
#include "shell/start_menu.h"

using plat::engine;

namespace {

// An asker: notes which of its timers fired, in which frame, and what the keypad handed back.
class test_asker : public plat::Instance {
    BACCARAT_KIND(test_asker, plat::Instance)
public:
    void alarm(int n) override {
        fired.push_back(n);
        fired_input.push_back(input_str);
        fired_frame.push_back(engine().frame());
    }
    void draw() override {}
    std::string input_str = "untouched";
    std::vector<int> fired;
    std::vector<std::string> fired_input;
    std::vector<uint64_t> fired_frame;
};

class Dialogs : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        boot_to_start_menu();
        h.frames(25);
        asker = plat::instance_create<test_asker>(100, 100);
    }
    void TearDown() override {
        engine().set_delta_seconds(1.0 / 60.0);
        GameTest::TearDown();
    }
    // One frame at a given real frame time (the harness itself always runs at 60 per second).
    static void frame_at(double seconds) {
        engine().set_delta_seconds(seconds);
        engine().run_frame();
        plat::advance_clock_override(seconds);
    }
    double cx() const { return engine().views[0].x + engine().views[0].w / 2; }
    double cy() const { return engine().views[0].y + engine().views[0].h / 2; }
    shell::ob_keyboard* keypad() const { return plat::instance_first<shell::ob_keyboard>(); }
    void tap_key(int k) {
        auto* kb = keypad();
        ASSERT_NE(kb, nullptr);
        const auto r = kb->key_rect(k);
        h.tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    }
    void open_keypad_fully() {
        shell::open_keyboard(0, asker, 1, "Please enter RATE (0 to 38)");
        for (int i = 0; i < 60 && keypad()->dir != shell::ob_keyboard::Dir::open; ++i) h.frame();
        ASSERT_EQ(keypad()->dir, shell::ob_keyboard::Dir::open);
    }
    // Runs until no dialog of kind T stands; the frame count, or -1.
    template <class T>
    int frames_until_gone(int max = 200) {
        for (int i = 0; i < max; ++i) {
            bool any = false;
            for (plat::Instance* in : engine().all())
                if (in->alive() && in->is_a(T::static_kind())) any = true;
            if (!any) return i;
            h.frame();
        }
        return -1;
    }
    test_asker* asker = nullptr;
};

// ---------------- question ----------------

struct QuestionCase {
    const char* how;
    int expected_alarm;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.how; }

class DialogsQuestion : public Dialogs, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DialogsQuestion, AnswersThroughTheAskersTimerTwoFramesAfterTheBoxIsGone) {
    const QuestionCase c = GetParam();
    plat::Handle<> ctrl(plat::instance_first<shell::obj_start_ctrl>());
    auto* q = shell::show_question_async_new("Do you want to delete Simulation 3?", asker, 10, 11);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(plat::instance_exists<shell::ob_message>());  // a question is no message box
    // The screen stands still; the asker wakes in the frame after the one the box opened in (a call
    // between frames belongs to the frame about to run).
    EXPECT_EQ(ctrl.get(), nullptr);
    EXPECT_FALSE(asker->active());
    h.frame();
    EXPECT_FALSE(asker->active());
    h.frame();
    EXPECT_TRUE(asker->active());
    EXPECT_EQ(ctrl.get(), nullptr);
    // A tap on either button during the fade-in does nothing.
    h.tap(cx() - 100, cy() + 64);
    h.tap(cx() + 100, cy() + 64);
    EXPECT_EQ(q->result, 0);
    EXPECT_FALSE(q->closing);
    h.frames(7);
    ASSERT_EQ(q->shown, 1);
    const std::string how = c.how;
    if (how == "yes") h.tap(cx() - 100, cy() + 64);
    if (how == "no") h.tap(cx() + 100, cy() + 64);
    if (how == "back") h.back();
    const int gone = frames_until_gone<shell::ob_questionbox>();
    ASSERT_GE(gone, 0);
    const uint64_t removed = engine().frame() - 1;
    EXPECT_TRUE(asker->fired.empty());
    h.frames(3);
    ASSERT_EQ(asker->fired.size(), 1u);
    EXPECT_EQ(asker->fired[0], c.expected_alarm);
    EXPECT_EQ(asker->fired_frame[0], removed + 2);
    // The menu runs again and still does nothing but the menu.
    EXPECT_NE(ctrl.get(), nullptr);
    EXPECT_EQ(engine().screen_name(), "StartMenu");
}

INSTANTIATE_TEST_SUITE_P(YesNoBack, DialogsQuestion,
                         ::testing::Values(QuestionCase{"yes", 10}, QuestionCase{"no", 11},
                                           QuestionCase{"back", 11}),
                         [](const auto& info) { return std::string(info.param.how); });

TEST_F(Dialogs, AnAnswerForAnAskerThatIsGoneIsDropped) {
    auto* other = plat::instance_create<test_asker>(0, 0);
    plat::Handle<test_asker> keep(other);
    shell::show_question_async_new("Sure?", asker, 1, 2);
    h.frames(12);
    plat::instance_destroy(asker);
    h.tap(cx() - 100, cy() + 64);
    ASSERT_GE(frames_until_gone<shell::ob_questionbox>(), 0);
    h.frames(3);
    // The keypad too.
    shell::open_keyboard(0, other, 1, "Rate");
    h.frames(40);
    plat::instance_destroy(other);
    tap_key(11);
    ASSERT_GE(frames_until_gone<shell::ob_keyboard>(), 0);
    h.frames(3);
    EXPECT_EQ(keep.get_any(), nullptr);
    EXPECT_EQ(engine().screen_name(), "StartMenu");
}

TEST_F(Dialogs, SleepersStaySleepingAndTheJunketPanelComesBack) {
    auto* sleeper = plat::instance_create<test_asker>(0, 0);
    engine().deactivate(sleeper);
    g::show_junket = 1;
    engine().views[2].visible = true;
    shell::show_question_async_new("Go on?", asker, 1, 2);
    EXPECT_EQ(g::show_junket, 0);
    EXPECT_FALSE(engine().views[2].visible);
    h.frames(12);
    h.tap(cx() + 100, cy() + 64);
    ASSERT_GE(frames_until_gone<shell::ob_questionbox>(), 0);
    EXPECT_EQ(g::show_junket, 1);
    EXPECT_TRUE(engine().views[2].visible);
    EXPECT_FALSE(sleeper->active());
    EXPECT_TRUE(plat::instance_first<shell::obj_start_ctrl>() != nullptr);
    // The message box hides the panel but leaves show_junket alone.
    shell::show_message_async_new("Note");
    EXPECT_EQ(g::show_junket, 1);
    EXPECT_FALSE(engine().views[2].visible);
    h.back();
    ASSERT_GE(frames_until_gone<shell::ob_message>(), 0);
    EXPECT_TRUE(engine().views[2].visible);
    g::show_junket = 0;
}

// ---------------- message ----------------

TEST_F(Dialogs, ASecondMessageReplacesTheTextOfTheOpenBoxAndOkClosesIt) {
    shell::show_message_async_new("You must bet some chips on the board before you can select a Junket Rate.");
    h.frames(3);
    shell::show_message_async_new("RATE cannot be bigger than 38.");
    EXPECT_EQ(plat::instance_number<shell::ob_message>(), 1);
    EXPECT_EQ(plat::instance_first<shell::ob_message>()->text, "RATE cannot be bigger than 38.");
    // The asker is no master of a message: it stays frozen while the box is open.
    h.frames(10);
    EXPECT_FALSE(asker->active());
    h.tap(cx(), cy() + 64);
    const int gone = frames_until_gone<shell::ob_message>();
    EXPECT_GE(gone, 9);  // one frame's wait, then ten frames of fading
    EXPECT_TRUE(asker->active());
    EXPECT_TRUE(asker->fired.empty());
    // After it closed, a new call opens a new box.
    shell::show_message_async_new("History Entry Deleted.");
    EXPECT_EQ(plat::instance_number<shell::ob_message>(), 1);
}

// ---------------- keypad ----------------

struct KeypadCase {
    const char* name;
    std::vector<int> keys;  // 0..9 digits, 10 Backspace, 11 Go, -1 the Back key
    bool answered;
    const char* handed_back;
};

void PrintTo(const KeypadCase& c, std::ostream* os) { *os << c.name; }

class DialogsKeypad : public Dialogs, public ::testing::WithParamInterface<KeypadCase> {
protected:
    // After the keys: the keypad closes, and the asker got the case's text on timer 1, or nothing.
    void expect_handed_back(const KeypadCase& c) {
        ASSERT_GE(frames_until_gone<shell::ob_keyboard>(), 0) << c.name << ": the keypad stayed open";
        h.frames(3);
        if (!c.answered) {
            EXPECT_TRUE(asker->fired.empty()) << c.name;
            EXPECT_EQ(asker->input_str, "untouched") << c.name;
            return;
        }
        ASSERT_EQ(asker->fired.size(), 1u) << c.name;
        EXPECT_EQ(asker->fired[0], 1);
        EXPECT_EQ(asker->fired_input[0], c.handed_back) << c.name;
    }
};

TEST_P(DialogsKeypad, HandsBackTheCheckedText) {
    const KeypadCase c = GetParam();
    open_keypad_fully();
    for (int k : c.keys) {
        if (k < 0)
            h.back();
        else
            tap_key(k);
        h.frame();
    }
    expect_handed_back(c);
}

TEST_P(DialogsKeypad, HandsBackTheSameTextTypedOnAKeyboard) {
    // A desktop keyboard's digits, Backspace and Enter are the keypad's keys; Escape is Back.
    const KeypadCase c = GetParam();
    open_keypad_fully();
    for (int k : c.keys) {
        plat::KeyEvent e;
        if (k < 0) e.key = plat::Key::Back;
        else if (k == 10) e.key = plat::Key::Backspace;
        else if (k == 11) e.key = plat::Key::Enter;
        else e = plat::KeyEvent{plat::Key::Char, static_cast<char>('0' + k)};
        h.key(e);
    }
    expect_handed_back(c);
}

INSTANTIATE_TEST_SUITE_P(
    Range0To38, DialogsKeypad,
    ::testing::Values(KeypadCase{"empty", {11}, true, ""}, KeypadCase{"thirty_eight", {3, 8, 11}, true, "38"},
                      KeypadCase{"zeros", {0, 0, 0, 11}, true, "000"},
                      KeypadCase{"over_then_backspace", {3, 9, 11, 10, 11}, true, "3"},
                      KeypadCase{"backspace_on_empty", {10, 10, 7, 11}, true, "7"},
                      KeypadCase{"back_cancels", {2, -1}, false, ""},
                      // Keys tapped while it slides out change nothing.
                      KeypadCase{"digit_after_go", {2, 11, 5}, true, "2"},
                      KeypadCase{"back_after_go", {2, 11, -1}, true, "2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, KeypadShowsOverRangeInRedAndGoStaysDead) {
    open_keypad_fully();
    tap_key(3);
    tap_key(9);
    h.frame();
    auto* kb = keypad();
    EXPECT_EQ(kb->input_str, "39");
    EXPECT_FALSE(kb->valid);
    tap_key(4);  // digits no longer append
    tap_key(11);
    h.frames(5);
    ASSERT_NE(keypad(), nullptr);
    EXPECT_EQ(kb->dir, shell::ob_keyboard::Dir::open);
    EXPECT_EQ(kb->input_str, "39");
    tap_key(10);
    h.frame();
    EXPECT_EQ(kb->input_str, "3");
    EXPECT_TRUE(kb->valid);
}

TEST_F(Dialogs, TheTouchThatOpensADialogAnswersNothingInIt) {
    // An asker that acts on a press opens its dialog under a finger still down: the finger slides
    // onto a key or a button, is held there, and lifts. That touch belongs to the opening.
    struct Case {
        const char* dialog;
        int hold;  // frames on the key or button before the lift
    };
    for (const Case c : {Case{"keypad", 0}, Case{"keypad", 45}, Case{"question", 30}}) {
        SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.hold));
        const bool keypad_case = std::string(c.dialog) == "keypad";
        h.press(cx(), engine().views[0].y + 200);
        if (keypad_case)
            shell::open_keyboard(0, asker, 1, "Please enter RATE (0 to 38)");
        else
            shell::show_question_async_new("Sure?", asker, 1, 2);
        h.frames(50);  // fully shown
        double tx = cx() - 100, ty = cy() + 64;  // Yes
        if (keypad_case) {
            const auto r = keypad()->key_rect(7);
            tx = (r.x1 + r.x2) / 2;
            ty = (r.y1 + r.y2) / 2;
        }
        h.move(tx, ty);
        h.frames(c.hold);
        h.release(tx, ty);
        h.frames(20);
        if (keypad_case) {
            ASSERT_NE(keypad(), nullptr);
            EXPECT_EQ(keypad()->input_str, "");
            // The next touch is the keypad's own.
            tap_key(7);
            h.frame();
            EXPECT_EQ(keypad()->input_str, "7");
            h.back();
        } else {
            ASSERT_NE(plat::instance_first<shell::ob_questionbox>(), nullptr);
            EXPECT_TRUE(asker->fired.empty());
            h.tap(cx() + 100, cy() + 64);  // No
        }
        frames_until_gone<shell::ob_modal>();
        h.frames(3);
        asker->fired.clear();
    }
}

TEST_F(Dialogs, KeypadGoActsOnTheTextAsCheckedInItsOwnFrame) {
    open_keypad_fully();
    auto* kb = keypad();
    const auto go = kb->key_rect(11);
    // A second finger's digit has just made the text "39" while the colour still shows the last
    // frame's white: Go released now must not hand back 39.
    h.press((go.x1 + go.x2) / 2, (go.y1 + go.y2) / 2);
    kb->input_str = "39";
    kb->valid = true;
    h.release((go.x1 + go.x2) / 2, (go.y1 + go.y2) / 2);
    h.frames(40);
    EXPECT_TRUE(asker->fired.empty());
    ASSERT_NE(keypad(), nullptr);
    EXPECT_EQ(kb->dir, shell::ob_keyboard::Dir::open);
    EXPECT_FALSE(kb->valid);
}

// ---------------- real time ----------------

TEST_F(Dialogs, ToastAndKeypadRunOnRealTimeAt30And60FramesASecond) {
    for (double fps : {60.0, 30.0}) {
        shell::toast("History Entry Deleted.", 1.2);
        int frames = 0;
        while (plat::instance_exists<shell::ob_toast>() && frames < 1000) {
            frame_at(1.0 / fps);
            ++frames;
        }
        // About 17 ticks in, 72 held, 17 out: the same time whatever the frame rate.
        const double seconds = frames / fps;
        EXPECT_NEAR(seconds, (17 + 72 + 17) / 60.0, 0.08) << fps;

        shell::open_keyboard(0, asker, 1, "Rate");
        int opening = 0;
        while (keypad()->dir != shell::ob_keyboard::Dir::open && opening < 1000) {
            frame_at(1.0 / fps);
            ++opening;
        }
        EXPECT_NEAR(opening / fps, 37.5 / 60.0, 1.5 / fps) << fps;  // 12.5 ticks hidden, 25 sliding
        engine().input_key_down(plat::KeyEvent{plat::Key::Back, 0});
        int closing = 0;
        while (plat::instance_exists<shell::ob_keyboard>() && closing < 1000) {
            frame_at(1.0 / fps);
            if (++closing == 1) engine().input_key_up(plat::KeyEvent{plat::Key::Back, 0});
        }
        EXPECT_NEAR(closing / fps, 20.0 / 60.0, 1.5 / fps) << fps;
        h.frames(3);
    }
}

// ---------------- snapshot ----------------

class DialogsPictures : public GameTest {};

TEST_F(DialogsPictures, SnapshotIsTakenFromTheScreenCopyAndALostCopyDrawsNothing) {
    Start s;
    s.raster = true;
    boot_to_start_menu(s);
    // In the menu's first frame there is no copy yet.
    EXPECT_FALSE(plat::gfx().screen_copy_valid());
    auto* first = plat::instance_create<test_asker>(0, 0);
    shell::show_question_async_new("Opened before the first copy", first, 1, 2);
    EXPECT_EQ(plat::instance_first<shell::ob_questionbox>()->bg_pause, nullptr);
    h.frames(12);
    h.back();
    ASSERT_GE([&] {
        for (int i = 0; i < 40; ++i) {
            if (!plat::instance_exists<shell::ob_questionbox>()) return i;
            h.frame();
        }
        return -1;
    }(), 0);
    h.frames(25);
    ASSERT_TRUE(plat::gfx().screen_copy_valid());
    shell::show_question_async_new("Do you want to delete Simulation 3?", first, 1, 2);
    EXPECT_NE(plat::instance_first<shell::ob_questionbox>()->bg_pause, nullptr);
    h.frames(12);
    EXPECT_TRUE(matches_reference(h, "dialog_question"));
    h.back();
    h.frames(15);
    // The system drops the copy: the next box has no background, the one after a fresh one.
    plat::gfx().screen_copy_lose();
    shell::show_message_async_new("You have just reached the Yongshi honor level! ");
    EXPECT_EQ(plat::instance_first<shell::ob_message>()->bg_pause, nullptr);
    h.frames(12);
    EXPECT_TRUE(matches_reference(h, "dialog_message_lost_copy"));
    h.back();
    h.frames(15);
    EXPECT_TRUE(plat::gfx().screen_copy_valid());
    shell::open_keyboard(0, first, 1, "Please enter RATE (0 to 38)");
    h.frames(40);
    auto* kb = plat::instance_first<shell::ob_keyboard>();
    ASSERT_NE(kb, nullptr);
    EXPECT_NE(kb->bg_pause, nullptr);
    for (int k : {3, 9}) {
        const auto r = kb->key_rect(k);
        h.tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    }
    h.frame();
    EXPECT_TRUE(matches_reference(h, "dialog_keypad"));
    shell::toast("History Entry Deleted.", 1.2);
    h.frames(30);
    EXPECT_TRUE(matches_reference(h, "dialog_keypad_toast"));
}

// A dialog over the frozen screen is its picture laid over the screen's copy: from the frame after
// it opens, as it fades in, comes to rest, stands and fades out, no frame paints its frame's shapes
// again (only the buttons' faces, painted at each opacity of the fade, are small beside it). The
// keypad sliding in and out paints less than its band at each step.
shell::ob_keyboard* keypad_of() { return plat::instance_first<shell::ob_keyboard>(); }

TEST_F(DialogsPictures, ADialogFadesInRestsAndFadesOutWithoutPaintingItsFrameAgain) {
    Start s;
    s.raster = true;
    boot_to_start_menu(s);
    h.frames(25);
    ASSERT_TRUE(plat::gfx().screen_copy_valid());
    auto* asker = plat::instance_create<test_asker>(0, 0);
    const double k = plat::gfx().raster_scale();
    // The box is 620 units wide and at least 310 high; its buttons 150 x 96 units.
    const long long box_px = std::llround(620 * k * 310 * k), buttons_px = std::llround(2 * 150 * k * 96 * k);
    shell::show_question_async_new("Do you want to delete Simulation 3?", asker, 1, 2);
    h.frame();  // its first frame paints its picture
    auto* q = plat::instance_first<shell::ob_questionbox>();
    ASSERT_NE(q, nullptr);
    bool rested = false;
    for (int f = 2; f <= 14; ++f) {
        h.frame();
        const long long painted = plat::gfx().painted_pixels();
        EXPECT_LT(painted, box_px / 2) << "frame " << f << " of the box, shown " << q->shown;
        EXPECT_LE(painted, 2 * buttons_px) << "frame " << f;
        if (q->shown == 1) {
            if (rested) {
                EXPECT_EQ(painted, 0) << "frame " << f << ": at rest nothing is painted";
            }
            rested = true;
        }
    }
    ASSERT_TRUE(rested);
    h.back();
    for (int f = 1; f <= 12 && plat::instance_exists<shell::ob_questionbox>(); ++f) {
        h.frame();
        EXPECT_LT(plat::gfx().painted_pixels(), box_px / 2) << "fading out, frame " << f;
    }
    EXPECT_FALSE(plat::instance_exists<shell::ob_questionbox>());
    h.frames(5);

    shell::open_keyboard(0, asker, 1, "Please enter RATE (0 to 38)");
    auto* kb = keypad_of();
    ASSERT_NE(kb, nullptr);
    // Its first frame that shows it paints its keys and plates.
    for (int f = 0; f < 20 && kb->fase <= 0; ++f) h.frame();
    ASSERT_GT(kb->fase, 0);
    h.frame();
    const plat::View& v = engine().views[0];
    const long long band_px = std::llround(v.w * k * 0.33 * v.h * k);
    for (int f = 2; f <= 40; ++f) {
        h.frame();
        EXPECT_LT(plat::gfx().painted_pixels(), band_px / 4) << "keypad frame " << f << ", shown " << kb->fase;
    }
    EXPECT_EQ(kb->fase, 1);
    h.back();
    for (int f = 1; f <= 30 && plat::instance_exists<shell::ob_keyboard>(); ++f) {
        h.frame();
        EXPECT_LT(plat::gfx().painted_pixels(), band_px / 4) << "keypad closing, frame " << f;
    }
    EXPECT_FALSE(plat::instance_exists<shell::ob_keyboard>());
}

// The keypad slides in and out as one picture of its keys, copied once a frame, and each frame of
// the slide, and of a key lit at rest, shows the very pixels its keys drawn one by one show.
TEST_F(DialogsPictures, TheKeypadSlidesAsOnePictureWithThePixelsOfItsKeysDrawnOneByOne) {
    struct Size {
        int w, h;
    };
    // One slide in, a key pressed at rest and the slide out: each frame's pixels, and how many
    // draws the sliding frames listed at most and pictures of groups were made.
    struct Slide {
        std::vector<std::vector<uint32_t>> frames;
        size_t most_listed = 0;
        long long pictures = 0;
        int sliding = 0;
    };
    const auto slide = [&](const Size& sz, bool groups) {
        Slide out;
        Start s;
        s.raster = true;
        s.display_w = sz.w, s.display_h = sz.h;
        boot_to_start_menu(s);
        plat::gfx().draw_groups(groups);
        // Every frame drawn in part (the cover over the kept screen) as the same list drawn in full.
        plat::gfx().verify_partial_frames(true);
        h.frames(25);
        auto* asker = plat::instance_create<test_asker>(0, 0);
        shell::open_keyboard(0, asker, 1, "Please enter RATE (0 to 38)");
        const long long made = plat::gfx().group_pictures_made();
        const auto keep = [&] {
            int w = 0, hh = 0;
            out.frames.emplace_back();
            EXPECT_TRUE(plat::gfx().frame_pixels(w, hh, out.frames.back()));
            const auto* kb = keypad_of();
            // (Its first frame draws it one by one; every later one copies its picture.)
            if (kb && kb->fase > 0 && kb->fase < 1 && out.frames.size() > 2) {
                out.most_listed = std::max(out.most_listed, plat::gfx().listed_draws());
                ++out.sliding;
            }
        };
        for (int f = 0; f < 40; ++f) h.frame(), keep();
        EXPECT_EQ(keypad_of()->fase, 1);
        const auto r = keypad_of()->key_rect(7);
        h.tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        keep();
        h.back();
        for (int f = 0; f < 30 && plat::instance_exists<shell::ob_keyboard>(); ++f) h.frame(), keep();
        EXPECT_FALSE(plat::instance_exists<shell::ob_keyboard>());
        out.pictures = plat::gfx().group_pictures_made() - made;
        EXPECT_EQ(plat::gfx().partial_frame_failures(), 0);
        plat::gfx().verify_partial_frames(false);
        plat::gfx().draw_groups(true);
        TearDown();
        SetUp();
        return out;
    };
    for (const Size sz : {Size{1440, 3200}, Size{1080, 2400}, Size{480, 854}}) {
        SCOPED_TRACE(testing::Message() << sz.w << "x" << sz.h);
        const Slide one = slide(sz, true), parts = slide(sz, false);
        ASSERT_EQ(one.frames.size(), parts.frames.size());
        for (size_t f = 0; f < one.frames.size(); ++f) {
            long differ = 0;
            for (size_t i = 0; i < one.frames[f].size(); ++i) differ += one.frames[f][i] != parts.frames[f][i];
            EXPECT_EQ(differ, 0) << "frame " << f;
        }
        EXPECT_GT(one.sliding, 20);
        // Its twelve keys are some fifty draws: as one picture, one.
        EXPECT_LE(one.most_listed, 20u);
        EXPECT_GE(parts.most_listed, one.most_listed + 45) << parts.most_listed;
        // One for its whole life: painted as it comes into view, and where a key is lit.
        EXPECT_EQ(one.pictures, 1);
        EXPECT_EQ(parts.pictures, 0);
    }
}

// ---------------- the app-wide object ----------------

class AppWide : public GameTest {};

TEST_F(AppWide, OneInstanceLivesAcrossScreensAndRunsTheRegisteredCheckEveryFrame) {
    int runs = 0;
    shell::set_app_wide_step([&runs] { ++runs; });
    boot_to_start_menu();
    ASSERT_EQ(plat::instance_number<shell::ob_iap>(), 1);
    const uint64_t id = plat::instance_first<shell::ob_iap>()->id();
    engine().views[0].w = 720;
    engine().views[0].h = 1500;
    engine().views[1].h = 10;
    const int before = runs;
    h.frames(10);
    EXPECT_EQ(runs - before, 10);
    EXPECT_EQ(engine().views[1].h, 1500);  // view 1 keeps view 0's size
    for (const char* screen : {"Tracker", "StartMenu", "NormalPlay", "StartMenu"}) {
        engine().goto_screen(screen);
        h.frame();
        ASSERT_EQ(engine().screen_name(), screen);
        ASSERT_EQ(plat::instance_number<shell::ob_iap>(), 1) << screen;
        EXPECT_EQ(plat::instance_first<shell::ob_iap>()->id(), id) << screen;
    }
    shell::set_app_wide_step({});
    h.frames(2);
    EXPECT_EQ(plat::instance_number<shell::ob_iap>(), 1);
}

TEST_F(AppWide, TheRateButtonAsksOnlyOnPhones) {
    for (auto sys : {plat::SystemType::Desktop, plat::SystemType::Android, plat::SystemType::Ios}) {
        Start s;
        s.system = sys;
        boot_to_start_menu(s);
        h.frames(25);
        auto* b = plat::instance_create<shell::objRateButton>(0, 0);
        EXPECT_EQ(b->x, 555);
        EXPECT_EQ(b->y, g::y0 + 900);
        const int before = shell::objRateButton::prompts_asked;
        ASSERT_TRUE(h.tap_on("objRateButton"));
        h.frames(10);
        EXPECT_EQ(shell::objRateButton::prompts_asked - before, sys == plat::SystemType::Desktop ? 0 : 1);
        EXPECT_EQ(engine().screen_name(), "StartMenu");
    }
}

}  // namespace
