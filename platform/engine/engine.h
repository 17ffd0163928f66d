// The frame-loop engine: object kinds with events, instances on screens, alarms counted in frames,
// freeze and wake, views and a GUI layer. One thread; order comes from the frame phases below and
// from the order of calls inside one event.
//
// Frame order, for every active instance of the screen (instances in creation order within a phase):
//   1. begin step
//   2. alarms: each armed alarm counts down by one; one that reaches zero fires
//   3. key events (press, then release)
//   4. touch events: press on the instance under the touch, global press, hold on the instance,
//      release on the instance, then the global release
//   5. step
//   6. end step
//   7. motion (speed and direction) and animation (frame index; animation end)
//   8. drawing: the room layer for every visible view, lower depth drawn over higher (equal depths:
//      the older instance below), then the screen copy is taken, then the GUI layer
//   9. end of frame: removed instances are freed; a pending screen change or restart happens
//
// Rules the game relies on:
//  - Creation runs the new instance's create event at once, inside the creator's code; the creator
//    may set fields right after. An instance created during a phase does not take part in the rest of
//    that phase (each phase walks a snapshot) but takes part in every later phase of the same frame:
//    an overlay created in a step is drawn in that frame.
//  - An alarm armed for n frames in frame F fires in frame F+n, whichever phase armed it (the count
//    is not decremented in the frame that armed it). An alarm armed for 0 or less is idle.
//  - Removal (instance_destroy) runs the destroy event at once; the instance is then dead: no further
//    events, invisible to every lookup, freed at the end of the frame. Handles are weak.
//  - Deactivated instances get no events, their alarms pause, they are not drawn and lookups do not
//    see them. Activation is immediate.
//  - Screen changes and restarts are deferred to the end of the frame (the last request of a frame
//    wins; a restart counts once). The old screen's screen-end events run, its instances (except
//    persistent ones) are freed without destroy events, the new screen's instances are created in
//    order, its set-up step runs, then every active instance gets screen start.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

class Sprite;

struct Kind;
// The number every kind of one name shares (interned once, on first use); dense from 0.
int kind_intern(const Kind* k);

// A kind of object. Kinds form a tree: a kind derived from a base inherits the events it does not
// define (C++ virtuals) and lookups or removals by the base reach it.
struct Kind {
    const char* name;
    const Kind* parent;
    mutable int id_ = -1;  // kind_intern's number, cached
    // A kind is known by its name: two declarations of one name (a test's stand-in and the real
    // object, say) are the same kind to every lookup. Names are interned, so this compares numbers.
    int id() const { return id_ >= 0 ? id_ : kind_intern(this); }
    bool is_a(const Kind* k) const {
        const int want = k->id();
        for (const Kind* p = this; p; p = p->parent)
            if (p == k || p->id() == want) return true;
        return false;
    }
};

enum class Key { None, Back, Left, Right, Up, Down, Enter, Space, Char, Backspace };

struct KeyEvent {
    Key key = Key::None;
    char ch = 0;  // for Key::Char: an upper-case letter or digit
};

class Instance {
public:
    Instance();
    virtual ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    virtual const Kind* kind() const = 0;
    // Instance itself is no kind: a kind declared with base Instance has no parent.
    static const Kind* static_kind_or_null() { return nullptr; }
    bool is_a(const Kind* k) const { return kind()->is_a(k); }
    const char* kind_name() const { return kind()->name; }

    // Events.
    virtual void create() {}
    virtual void destroy() {}
    virtual void begin_step() {}
    virtual void step() {}
    virtual void end_step() {}
    virtual void draw() { draw_self(); }
    virtual void draw_gui() {}
    virtual void alarm(int n) {}
    virtual void animation_end() {}
    virtual void tap_press() {}
    virtual void tap_hold() {}
    virtual void tap_release() {}
    virtual void global_press() {}
    virtual void global_release() {}
    virtual void key_press(const KeyEvent&) {}
    virtual void key_release(const KeyEvent&) {}
    virtual void screen_start() {}
    virtual void screen_end() {}
    virtual void game_end() {}

    // Draws the sprite at the position with the instance's frame, scale, angle and alpha.
    void draw_self();

    // Alarms (timers in frames), 0..11.
    void alarm_set(int n, int frames);
    int alarm_get(int n) const { return alarms_[static_cast<size_t>(n)].count; }
    bool alarm_idle(int n) const { return alarms_[static_cast<size_t>(n)].count <= 0; }

    // Motion helpers: speed and direction (degrees, 0 = right, 90 = up) are applied after end step.
    void motion_set(double dir, double spd) { direction = dir; speed = spd; }
    void move_towards_point(double tx, double ty, double spd);
    // Moves at most `spd` units towards the target now, landing exactly on it. True when there.
    bool step_towards(double tx, double ty, double spd);

    // Picture bounds in room units (from sprite, origin and scale); false without a sprite.
    bool bounds(double& left, double& top, double& right, double& bottom) const;
    bool contains_point(double px, double py) const;  // inside the bounds, edges included

    uint64_t id() const { return id_; }
    bool alive() const { return alive_; }
    bool active() const { return active_; }

    double x = 0, y = 0, xstart = 0, ystart = 0, xprevious = 0, yprevious = 0;
    const Sprite* sprite = nullptr;
    double image_index = 0, image_speed = 1;
    double image_xscale = 1, image_yscale = 1, image_angle = 0, image_alpha = 1;
    uint32_t image_blend = 0xFFFFFF;
    bool visible = true;
    bool persistent = false;
    double depth = 0;
    double speed = 0, direction = 0;

private:
    friend class Engine;
    struct Alarm {
        int count = -1;
        uint64_t armed_frame = UINT64_MAX;
    };
    std::array<Alarm, 12> alarms_{};
    uint16_t alarms_armed_ = 0;  // bit n set while alarm n counts down, so idle ones cost no walk
    uint64_t id_ = 0;
    bool alive_ = true;
    bool active_ = true;
};

// Declares a kind inside a class body: BACCARAT_KIND(ob_bar, plat::Instance) or with a base kind.
#define BACCARAT_KIND(NAME, BASE)                                       \
public:                                                                 \
    static const ::plat::Kind* static_kind() {                          \
        static const ::plat::Kind k{#NAME, BASE::static_kind_or_null()}; \
        return &k;                                                      \
    }                                                                   \
    static const ::plat::Kind* static_kind_or_null() { return static_kind(); } \
    const ::plat::Kind* kind() const override { return static_kind(); }

// A weak handle to an instance: get() is null once it is removed or freed.
template <class T = Instance>
class Handle {
public:
    Handle() = default;
    Handle(const Instance* i) : id_(i ? i->id() : 0) {}  // NOLINT(google-explicit-constructor)
    T* get() const;      // null when removed, freed or frozen
    T* get_any() const;  // null when removed or freed; frozen instances too
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    uint64_t id() const { return id_; }
    void reset() { id_ = 0; }

private:
    uint64_t id_ = 0;
};

// A screen: its name, the instances standing on it (created in order) and its set-up step, run after
// they are created.
struct ScreenDef {
    std::string name;
    std::function<void()> place;
    std::function<void()> setup;
    // Drawn below every instance, from the room's origin at this scale (none when empty).
    std::string background;
    double background_scale = 1;
    uint32_t background_color = 0x000000;
};

enum class SystemType { Desktop, Android, Ios };

struct View {
    bool visible = false;
    double x = 0, y = 0, w = 720, h = 1280;           // region of the room
    double port_x = 0, port_y = 0, port_w = 720, port_h = 1280;  // where on the screen canvas (units)
    // The screen's background is drawn under its instances; off where an instance covers the whole
    // view anyway (a panel's own backdrop), so that the picture is not made at the view's scale.
    bool background = true;
    // Draws falling wholly outside the port make no picture or text (on where a view magnifies part
    // of the room: each picture of the room would otherwise be made at its scale, to show nothing).
    bool cull = false;
};

class Engine;
Engine& engine();

// ---- The engine's state and services, reached through engine() ----
class Engine {
public:
    // Set-up.
    void add_screen(ScreenDef def);
    // Gives a registered screen its instances and set-up step, keeping its place and background.
    void set_screen_content(const std::string& name, std::function<void()> place, std::function<void()> setup = {});
    // A screen names ahead (Gfx::foresee_picture) what its first frames draw, for a leave path
    // towards it while it has not been drawn in this run.
    void set_screen_first_pictures(const std::string& name, std::function<void()> name_them);
    void start(const std::string& first_screen);
    void reset();  // drops every instance and screen (tests)

    // One frame. Input for it is injected before the call (see input_*).
    void run_frame();
    bool ended() const { return ended_; }
    // What the last frame cost in milliseconds of the steady clock: its logic (the events before
    // drawing, and a change of screen after it) and its drawing (the draw events and the canvas).
    double last_logic_ms() const { return logic_ms_; }
    double last_draw_ms() const { return draw_ms_; }
    // A frame makes pictures of a screen foreseen (Engine::foresee_screen) while it has used less
    // than this of its time; tests that count what frames make give all the time there is.
    static constexpr std::chrono::microseconds kSpareUntil{6000};
    // Spare time of a minute or more is unbounded: the frame waits for the picture worker too.
    static constexpr std::chrono::microseconds kSpareUnbounded{std::chrono::minutes(1)};
    void set_spare_until(std::chrono::microseconds t) { spare_until_ = t; }
    // This frame only, its spare time runs until at least `t` from its start: what is named ahead
    // and may be called for within a few frames (the pages under the app menu's rows) is made in
    // the frames a user really leaves, which would have too little time at the usual bound. (Not
    // when the frames are given no spare time.)
    void spare_longer_this_frame(std::chrono::microseconds t) { spare_once_ = std::max(spare_once_, t); }

    // Instances.
    template <class T>
    T* create(double x, double y) {
        T* p = new T();
        adopt(p, x, y);
        p->create();
        return p;
    }
    void destroy(Instance* i);
    Instance* find(uint64_t id) const;      // alive and active
    Instance* find_any(uint64_t id) const;  // alive, frozen or not
    // Every instance, in creation order, as a snapshot: a walk over it may create and remove
    // instances (events that do so cannot change the list being walked).
    std::vector<Instance*> all() const { return instances_; }
    // Active instances of a kind (base kinds included), as a snapshot.
    std::vector<Instance*> of_kind(const Kind* k) const;
    // The same snapshot into a list taken from walk_list() (a walk done every frame then allocates
    // nothing); hand the list back with walk_done().
    void of_kind_into(const Kind* k, std::vector<Instance*>& out) const;
    std::vector<Instance*> walk_list();
    void walk_done(std::vector<Instance*>&& list);
    // Alive instances of a kind, frozen ones too, as a snapshot.
    std::vector<Instance*> of_kind_any(const Kind* k) const;
    Instance* first_of(const Kind* k) const;
    Instance* first_any_of(const Kind* k) const;  // alive, frozen or not
    int count_of(const Kind* k) const;
    // Removes every alive instance of a kind (frozen ones too when asked), over a snapshot: a destroy
    // event may create or remove instances.
    void destroy_all(const Kind* k, bool frozen_too = false);
    const Kind* kind_by_name(const std::string& name) const;

    void deactivate_all(const std::vector<const Kind*>& keep, const Instance* keep_instance = nullptr);
    void activate_all();
    void activate_kind(const Kind* k);
    void activate(Instance* i);
    void deactivate(Instance* i);

    // Screens.
    void goto_screen(const std::string& name);
    // A leave path towards the screen has started (a fade, then goto_screen): the pictures it drew
    // when it was last shown are made ahead, in the spare time of the frames until it comes.
    void foresee_screen(const std::string& name);
    void goto_next_screen();
    void restart_screen();
    void end_game();
    const std::string& screen_name() const { return current_; }
    const ScreenDef* screen_def() const;
    // The screen of that name; null when there is none.
    const ScreenDef* screen_def(const std::string& name) const;
    int screen_index(const std::string& name) const;
    uint64_t frame() const { return frame_; }                // frames since the app started
    uint64_t screen_frame() const { return frame_ - screen_start_frame_; }
    // How many screens were built since the start (a restart builds one).
    uint64_t screens_built() const { return screens_built_; }
    void set_screen_change_hook(std::function<void(const std::string&, uint64_t)> h) { on_screen_ = std::move(h); }
    // Called at the very end of every frame, after a pending screen change (a check that tests and
    // debug runs install; empty: none). Kept across reset().
    void set_frame_end_hook(std::function<void()> h) { on_frame_end_ = std::move(h); }

    // Views (0 = the world, 1 = the screen copy's view, 2 = a side panel).
    std::array<View, 8> views{};

    // Display: what the platform reports, and the GUI layer's size in pixels (the window, or the
    // port of it that shows the app).
    SystemType system = SystemType::Desktop;
    int device_w = 1080, device_h = 2400;  // the phone's display, reported on Android and iOS
    int window_w = 480, window_h = 854;    // the GUI layer in pixels (the window, or its port)
    void set_window_size(int w, int h);
    // Shows the app in a centred port `port_w` pixels wide of a display `display_w` pixels wide (as
    // high as the display): the GUI layer, the room's picture and the touches are the port's; the
    // bands either side show nothing of the app and take no touches. A port as wide as the display
    // (or wider) is the whole display.
    void set_port(int display_w, int port_w);
    int port_left() const { return port_left_; }  // display pixels left of the port
    bool pillarboxed() const { return boxed_; }     // the port is narrower than the display
    int gui_w() const { return window_w; }
    int gui_h() const { return window_h; }

    // Input for the coming frame (both back ends feed these), in display pixels: on a port, a touch
    // that goes down in a band is dropped with its moves and its lift, and a touch that went down in
    // the port is held to the port's width as it moves, as a display's edge holds a finger.
    void input_touch_down(double display_x, double display_y);
    void input_touch_move(double display_x, double display_y);
    void input_touch_up(double display_x, double display_y);
    void input_key_down(KeyEvent k);
    void input_key_up(KeyEvent k);

    // Touch 0 this frame, in GUI pixels and in room units of view 0.
    bool touch_held() const { return touch_.held && !touch_.taken; }
    bool touch_pressed() const { return touch_.pressed && !touch_.taken; }
    bool touch_released() const { return touch_.released && !touch_.taken; }
    // Takes the touch in progress for the instance that acted on it (a prompt that opened, an answer
    // pressed): from this call until the finger lifts, no instance gets its tap or global events and
    // touch_held, touch_pressed and touch_released read false, so the rest of the press, its hold and
    // its lift reach nothing under it. The next touch is free again. No touch in progress: nothing.
    void take_touch() {
        if (touch_.held || touch_.pressed || touch_.released) touch_.taken = true;
    }
    bool touch_taken() const { return touch_.taken; }
    double touch_gui_x() const { return touch_.gx; }
    double touch_gui_y() const { return touch_.gy; }
    double mouse_x() const;  // room units of view 0
    double mouse_y() const;
    void room_to_gui(double rx, double ry, double& gx, double& gy) const;
    void gui_to_room(double gx, double gy, double& rx, double& ry) const;

    // Real time: the duration of the frame just run, in seconds (1/60 in headless runs).
    double delta_seconds() const { return delta_; }
    void set_delta_seconds(double d) { delta_ = d; }

    // Drawing is skipped (events still run) when off: fast headless tests turn it off.
    bool raster = true;
    bool drawing_gui() const { return in_gui_; }
    int current_view() const { return current_view_; }
    // The instance whose draw or draw-GUI event is running (null outside them).
    const Instance* drawing_instance() const { return drawing_; }

    void debug(const std::string& line);
    std::function<void(const std::string&)> debug_sink;

private:
    void adopt(Instance* p, double x, double y);
    void build_screen(const std::string& name);
    void end_screen();
    void free_dead();
    // Drops a removed instance's id, so find() no longer finds it.
    static void forget_id(uint64_t id);
    std::vector<Instance*> snapshot() const;
    // The phases of run_frame.
    template <class F>
    void each_active(F&& fn);
    bool latch_touch();  // whether a touch is held in this frame
    void run_alarms();
    void deliver_touch(bool held_this_frame);
    void move_and_animate();
    void end_or_change_screen();
    void draw_phase();
    void sort_draw_order();
    bool view0_covered(const ScreenDef* def, const Sprite* bg) const;
    std::vector<Instance*> under_touch() const;
    const std::vector<Instance*>& kind_list(const Kind* k) const;
    void rebuild_kind_lists();

    std::vector<ScreenDef> screens_;
    std::unordered_map<std::string, std::function<void()>> first_pictures_;  // by screen
    std::vector<Instance*> instances_;
    std::vector<Instance*> dead_;
    // For each interned kind, its instances and those of kinds derived from it, in creation order
    // (removed ones until they are freed).
    std::vector<std::vector<Instance*>> by_kind_;
    // The draw order (higher depth first, equal depths in creation order), sorted again only when
    // instances come or go or a depth changes.
    std::vector<Instance*> draw_order_;
    std::vector<double> draw_depths_;
    // The lists walks are made in, kept from frame to frame so that a frame allocates none (walks
    // inside walks take one each).
    std::vector<std::vector<Instance*>> spare_walks_;
    std::vector<Instance*> draw_walk_;
    bool order_dirty_ = true;
    std::string current_;
    std::string pending_;
    bool pending_change_ = false;
    bool pending_end_ = false;
    bool ended_ = false;
    uint64_t frame_ = 0, screen_start_frame_ = 0, next_id_ = 1, screens_built_ = 0;
    double delta_ = 1.0 / 60.0;
    double logic_ms_ = 0, draw_ms_ = 0;
    std::chrono::microseconds spare_until_ = kSpareUntil;
    std::chrono::microseconds spare_once_{0};
    bool in_gui_ = false;
    int current_view_ = 0;
    const Instance* drawing_ = nullptr;
    std::function<void(const std::string&, uint64_t)> on_screen_;
    std::function<void()> on_frame_end_;

    struct Touch {
        bool held = false, pressed = false, released = false;
        bool down_event = false, up_event = false;
        bool taken = false;    // taken by take_touch until the next touch goes down
        bool in_band = false;  // went down in a band beside the port: dropped until the next touch
        double gx = 0, gy = 0;
    } touch_;
    int port_left_ = 0;
    bool boxed_ = false;
    // A display x in GUI pixels, held to the port when the app has one.
    double port_x_of(double display_x) const;
    std::vector<KeyEvent> keys_down_, keys_up_;
};

template <class T>
T* Handle<T>::get() const {
    return id_ ? static_cast<T*>(engine().find(id_)) : nullptr;
}
template <class T>
T* Handle<T>::get_any() const {
    return id_ ? static_cast<T*>(engine().find_any(id_)) : nullptr;
}

// ---- Free functions in the engine's own vocabulary ----
template <class T>
T* instance_create(double x, double y) {
    return engine().create<T>(x, y);
}
inline void instance_destroy(Instance* i) { engine().destroy(i); }
template <class T>
bool instance_exists() {
    return engine().first_of(T::static_kind()) != nullptr;
}
template <class T>
T* instance_first() {
    return static_cast<T*>(engine().first_of(T::static_kind()));
}
template <class T>
int instance_number() {
    return engine().count_of(T::static_kind());
}
// Calls f on every active instance of T (base kinds included), over a snapshot.
template <class T, class F>
void with_all(F&& f) {
    std::vector<Instance*> walk = engine().walk_list();
    engine().of_kind_into(T::static_kind(), walk);
    for (Instance* i : walk)
        if (i->alive() && i->active()) f(*static_cast<T*>(i));
    engine().walk_done(std::move(walk));
}
// Registers a kind so scripts can name it (`tapon KIND`).
void register_kind(const Kind* k);

}  // namespace plat
