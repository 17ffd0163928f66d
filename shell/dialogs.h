// The dialogs every subsystem uses to talk to the user: the message box ("Ok"), the question box
// ("Yes" / "No"), the number keypad and the toast.
//
// The message, question and keypad are modal: opening one freezes every instance of the screen except
// the app bar, the options screen, the history list and the app-wide object, and draws a dimmed
// snapshot of the screen (taken from the screen copy) behind itself; closing wakes what it froze.
// Answers never arrive as calls: the question sets one of the asker's timers to 2 frames (its Yes or
// its No timer; the Back key counts as No), the keypad writes the asker's `input_str` and sets the
// asker's timer to 2 frames (the Back key cancels with no answer). An asker that is gone by the time
// the dialog closes gets nothing. The asker of a question or keypad is woken again one frame after the
// dialog opens, so it keeps running while its dialog is open.
//
// Usage from an object kind:
//     shell::show_message_async_new("Line one#line two");            // '#' breaks the line
//     shell::show_question_async_new("Delete it?", this, 10, 11);    // alarm(10) on Yes, alarm(11) on No
//     shell::open_keyboard(0, this, 1, "Please enter RATE (0 to 38)"); // this->input_str, then alarm(1)
//     shell::toast("History Entry Deleted.", 1.2);
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"

namespace shell {

// The one keypad mode: a whole number from 0 to kKeypadMax.
inline constexpr int kKeypadMax = 38;

// What the modal dialogs share: the snapshot behind them and the instances they froze.
class ob_modal : public plat::Instance {
    BACCARAT_KIND(ob_modal, plat::Instance)
public:
    ~ob_modal() override;
    std::unique_ptr<plat::Sprite> bg_pause;         // null when there was no screen copy to take
    std::vector<plat::Handle<>> recorded;           // the instances that were active at opening
    double junket_hidden = 0;
    bool live_backdrop = false;  // the junket panel stood in the copy: draw the frozen screen itself

    // Takes the snapshot, records and freezes the screen (steps 1, 3 and 4 of an opening).
    void open_modal();
    // Wakes the recorded instances that still exist (step 1 of a closing).
    void wake_recorded();
    // Draws the snapshot over view 0 (nothing when there is none).
    void draw_snapshot() const;
    // While the junket's panel shows, the dialog hides it (and draws the frozen screen itself, as
    // the copy holds the panel) until give_back_junket shows it again as the dialog closes.
    void hide_junket_while_open();
    void give_back_junket();
};

// What the message and question boxes share: a text over the snapshot, fading in and out by 0.11 a
// frame, with buttons live only while fully shown.
class ob_textbox : public ob_modal {
    BACCARAT_KIND(ob_textbox, ob_modal)
public:
    void create() override;
    void step() override;
    void draw() override;
    void key_press(const plat::KeyEvent& k) override;
    void destroy() override;

    std::string text;
    double shown = 0;    // 0 to 1, by 0.11 a frame
    bool closing = false;
    int close_in = -1;   // frames until the closing starts after "Ok" (-1: none pending)
    bool ok_held = false;
    bool yes_held = false, no_held = false;

protected:
    virtual bool is_question() const { return false; }
    virtual void answer() {}
    // Tests the buttons of a fully shown box; Ok for the message, Yes and No for the question.
    virtual void test_buttons();
    void draw_box(const std::vector<std::pair<std::string, double>>& buttons);
    // The centre of view 0 and the buttons' rectangles.
    static void button_rect(double cx, double& x1, double& y1, double& x2, double& y2);
};

// The message box: a text and "Ok". Answers nothing.
class ob_message : public ob_textbox {
    BACCARAT_KIND(ob_message, ob_textbox)
};

// The question box: a text, "Yes" and "No"; the answer is one of the master's timers set to 2 frames.
class ob_questionbox : public ob_textbox {
    BACCARAT_KIND(ob_questionbox, ob_textbox)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;

    plat::Handle<> master;
    int yes_alarm = -1, no_alarm = -1;
    double result = 0;  // 1 Yes, 0 No

protected:
    bool is_question() const override { return true; }
    void test_buttons() override;
    void answer() override;
};

// The keypad: slides up from the bottom on real time, takes a whole number from 0 to 38.
class ob_keyboard : public ob_modal {
    BACCARAT_KIND(ob_keyboard, ob_modal)
public:
    enum class Dir { opening, open, closing };

    void create() override;
    void alarm(int n) override;
    void step() override;
    void draw() override;
    void key_press(const plat::KeyEvent& k) override;
    void destroy() override;

    int keypad_mode = 0;
    plat::Handle<> master;
    int master_alarm = -1;
    std::string text;       // the prompt
    std::string input_str;  // what is typed
    bool cancel = false;
    double slide = -0.5;    // rises 0.04 a tick while opening, falls 0.05 while closing
    double fase = 0;        // eased opening fraction 0 to 1
    Dir dir = Dir::opening;
    bool valid = true;      // the typed value is within 0 to 38 (text white; digits append; Go live)
    std::string answer;     // the text as checked when Go was released
    // Writes the typed text into the master's own `input_str` (set by open_keyboard).
    std::function<void(plat::Instance&, const std::string&)> deliver;

    // Key geometry in view units, for the current slide; index 0..9 digits, 10 Backspace, 11 Go.
    struct KeyRect {
        double x1, y1, x2, y2;
    };
    KeyRect key_rect(int key) const;
    double keypad_height() const;
    double keypad_top() const;
    // Where the typed text sits (the entry line's height).
    double entry_line_y() const;

private:
    bool backspace_pending = false;
    int held_key = -1;
    void validate();
    int key_under_touch() const;
};

// The toast: a short text at the bottom of the GUI layer for a given time; modal in nothing.
class ob_toast : public plat::Instance {
    BACCARAT_KIND(ob_toast, plat::Instance)
public:
    enum class Dir { fading_in, holding, fading_out };
    void create() override;
    void step() override;
    void draw() override {}
    void draw_gui() override;

    std::string text;
    double time = 0;     // remaining display time in ticks (1/60 s of real time)
    double opacity = 0;
    Dir dir = Dir::fading_in;
    double scale = 1;
};

// Opens a message box, or replaces the text of the one already open.
void show_message_async_new(const std::string& text);
// Opens a question box; closing it sets master's yes_alarm (Yes) or no_alarm (No, Back) to 2 frames.
ob_questionbox* show_question_async_new(const std::string& text, plat::Instance* master, int yes_alarm,
                                        int no_alarm);
// Opens the keypad for a kind with a `std::string input_str` member. Go writes the typed text into the
// master's input_str and sets its timer master_alarm to 2 frames; Back cancels with no answer.
ob_keyboard* open_keyboard_for(int keypad_mode, plat::Instance* master, int master_alarm, const std::string& prompt,
                               std::function<void(plat::Instance&, const std::string&)> deliver);
template <class T>
ob_keyboard* open_keyboard(int keypad_mode, T* master, int master_alarm, const std::string& prompt) {
    return open_keyboard_for(keypad_mode, master, master_alarm, prompt,
                             [](plat::Instance& m, const std::string& s) { static_cast<T&>(m).input_str = s; });
}
// Shows a text at the bottom of the screen for `seconds` (in ticks of 1/60 s of real time).
void toast(const std::string& text, double seconds);

// Names ahead (Gfx::foresee_picture) the message and question boxes' frame, at the size a text of
// up to three lines takes, and their buttons' labels: a screen that can show one, at its set-up,
// so that the box's first frame copies them.
void foresee_dialogs();
// Names ahead the lines of a box's text (a screen that will show that box): its first frame then
// makes no text.
void foresee_box_text(const std::string& text);
// Names ahead what the keypad shows as it slides in with `prompt`: its entry's plate, its keys'
// labels and the prompt (a screen that will open it).
void foresee_keypad(const std::string& prompt);

// The kinds the modal dialogs leave running, by name (they may belong to subsystems not built yet).
extern const char* const kDialogKeepAwake[4];

}  // namespace shell
