// One frame of the engine: the events of its phases in order, then the drawing of every view and
// the GUI layer, then the screen change or end asked for during it.
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/storage.h"

namespace plat {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Each phase walks the instances as they stood when it began.
template <class F>
void Engine::each_active(F&& fn) {
    std::vector<Instance*> walk = walk_list();
    walk.assign(instances_.begin(), instances_.end());
    for (Instance* i : walk)
        if (i->alive_ && i->active_) fn(i);
    walk_done(std::move(walk));
}

bool Engine::latch_touch() {
    // Touch state of this frame: a press and a release may both land in one frame (a quick tap).
    touch_.pressed = touch_.down_event;
    touch_.released = touch_.up_event;
    if (touch_.down_event) {
        touch_.held = true;
        touch_.taken = false;
    }
    const bool held_this_frame = touch_.held;
    if (touch_.up_event) touch_.held = false;
    touch_.down_event = touch_.up_event = false;
    return held_this_frame;
}

void Engine::run_alarms() {
    each_active([this](Instance* i) {
        for (int n = 0; n < 12 && i->alarms_armed_ && i->alive_ && i->active_; ++n) {
            if (!(i->alarms_armed_ >> n & 1u)) continue;
            Instance::Alarm& a = i->alarms_[static_cast<size_t>(n)];
            if (a.count <= 0 || a.armed_frame == frame_) continue;
            if (--a.count == 0) {
                a.count = -1;
                i->alarms_armed_ = static_cast<uint16_t>(i->alarms_armed_ & ~(1u << n));
                i->alarm(n);
            }
        }
    });
}

void Engine::deliver_touch(bool held_this_frame) {
    // A touch taken by an instance (take_touch) reaches no one after it, in this frame or later.
    auto free_touch = [this] { return !touch_.taken; };
    if (touch_.pressed) {
        for (Instance* i : under_touch())
            if (free_touch() && i->alive_ && i->active_) i->tap_press();
        each_active([&](Instance* i) {
            if (free_touch()) i->global_press();
        });
    }
    if (held_this_frame) {
        for (Instance* i : under_touch())
            if (free_touch() && i->alive_ && i->active_) i->tap_hold();
    }
    if (touch_.released) {
        for (Instance* i : under_touch())
            if (free_touch() && i->alive_ && i->active_) i->tap_release();
        each_active([&](Instance* i) {
            if (free_touch()) i->global_release();
        });
    }
}

void Engine::move_and_animate() {
    each_active([](Instance* i) {
        i->xprevious = i->x;
        i->yprevious = i->y;
        if (i->speed != 0) {
            const double r = i->direction * kPi / 180.0;
            i->x += i->speed * std::cos(r);
            i->y -= i->speed * std::sin(r);
        }
        if (i->sprite && i->image_speed != 0) {
            const double frames = static_cast<double>(i->sprite->frame_count());
            i->image_index += i->image_speed;
            if (i->image_index >= frames || i->image_index < 0) {
                i->image_index = std::fmod(i->image_index, frames);
                if (i->image_index < 0) i->image_index += frames;
                i->animation_end();
            }
        }
    });
}

void Engine::end_or_change_screen() {
    if (pending_end_) {
        each_active([](Instance* i) { i->game_end(); });
        // The game is over: whatever it saved reaches the disk before the program goes on to end.
        drain_writes();
        ended_ = true;
    } else if (pending_change_) {
        pending_change_ = false;
        end_screen();
        build_screen(pending_);
    }
}

void Engine::run_frame() {
    if (ended_) return;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const Clock::time_point t0 = Clock::now();
    const bool held_this_frame = latch_touch();
    std::vector<KeyEvent> kd, ku;
    kd.swap(keys_down_);
    ku.swap(keys_up_);

    each_active([](Instance* i) { i->begin_step(); });
    run_alarms();
    for (const KeyEvent& k : kd) each_active([&k](Instance* i) { i->key_press(k); });
    for (const KeyEvent& k : ku) each_active([&k](Instance* i) { i->key_release(k); });
    deliver_touch(held_this_frame);
    each_active([](Instance* i) { i->step(); });
    each_active([](Instance* i) { i->end_step(); });
    move_and_animate();

    const Clock::time_point t1 = Clock::now();
    draw_phase();
    // The spare time of the frame makes pictures of a screen foreseen. Unbounded (tests that count
    // what frames make), it also waits for the worker to make what was asked ahead, so that what a
    // frame makes never depends on how fast the machine is.
    Gfx& g = gfx();
    if (spare_until_ >= kSpareUnbounded) wait_rasterised_ahead();
    // (Frames given no spare time at all, as tests of what a frame itself paints do, get none.)
    const std::chrono::microseconds spare = spare_until_.count() > 0 ? std::max(spare_until_, spare_once_) : spare_until_;
    spare_once_ = {};
    if (g.has_foreseen()) g.prepare_foreseen(t0 + spare);
    g.make_spare_ahead(t0 + spare);
    // Then the pictures made ahead become textures, so the frame that first draws one only copies it.
    upload_ahead(t0 + spare);
    const Clock::time_point t2 = Clock::now();
    draw_ms_ = ms(t1, t2);

    free_dead();
    ++frame_;
    end_or_change_screen();
    logic_ms_ = ms(t0, t1) + ms(t2, Clock::now());
    if (on_frame_end_) on_frame_end_();
}

void Engine::sort_draw_order() {
    // Higher depth first (drawn below); equal depths keep creation order. Sorted again only when an
    // instance came or went or a depth changed since the last frame.
    if (!order_dirty_)
        for (size_t n = 0; n < draw_order_.size(); ++n)
            if (draw_order_[n]->depth != draw_depths_[n]) {
                order_dirty_ = true;
                break;
            }
    if (!order_dirty_) return;
    draw_order_ = instances_;
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](Instance* a, Instance* b) { return a->depth > b->depth; });
    draw_depths_.resize(draw_order_.size());
    for (size_t n = 0; n < draw_order_.size(); ++n) draw_depths_[n] = draw_order_[n]->depth;
    order_dirty_ = false;
}

// The canvas needs no clearing when view 0 fills it and the screen's background colour or picture
// (both opaque) covers that view.
bool Engine::view0_covered(const ScreenDef* def, const Sprite* bg) const {
    Gfx& g = gfx();
    const View& v0 = views[0];
    const double k = g.raster_scale();
    const bool v0_fills = v0.visible && v0.port_x <= 0 && v0.port_y <= 0 && v0.port_w * k >= g.width() - 0.5 &&
                          v0.port_h * k >= g.height() - 0.5;
    if (!v0_fills || !def) return false;
    const double bw = bg ? bg->width * def->background_scale : 0, bh = bg ? bg->height * def->background_scale : 0;
    const bool filled = !bg || bh < v0.y + v0.h;  // the colour is drawn (see draw_phase)
    return filled || (v0.x >= 0 && v0.y >= 0 && bw >= v0.x + v0.w);
}

void Engine::draw_phase() {
    sort_draw_order();
    // Those created while drawing are not drawn in this frame: walk the order as it stands now.
    std::vector<Instance*> order;
    order.swap(draw_walk_);
    order.clear();
    for (Instance* i : draw_order_)
        if (i->alive_ && i->active_ && i->visible) order.push_back(i);

    Gfx& g = gfx();
    const ScreenDef* def = screen_def();
    const Sprite* bg = def && !def->background.empty() ? sprite_get(def->background) : nullptr;
    g.begin_frame(!view0_covered(def, bg));
    for (int v = 0; v < static_cast<int>(views.size()); ++v) {
        if (v == 1) continue;  // view 1 is the screen copy: taken from view 0's picture below
        if (!views[static_cast<size_t>(v)].visible) continue;
        current_view_ = v;
        const View& view = views[static_cast<size_t>(v)];
        g.set_view(view);
        if (def && view.background) {
            const double bw = bg ? bg->width * def->background_scale : 0, bh = bg ? bg->height * def->background_scale : 0;
            if (!bg || bh < view.y + view.h) {
                // Only the part below the picture needs the colour (from a unit above its edge, which
                // the picture then covers).
                const double top = bg && bw >= view.x + view.w && view.x >= 0 && view.y >= 0 && bh - 1 > view.y ? bh - 1 : view.y;
                g.rect(view.x, top, view.x + view.w, view.y + view.h, def->background_color);
            }
            if (bg) g.background(*bg, def->background_scale);
        }
        for (Instance* i : order)
            if (i->alive_ && i->active_ && i->visible) {
                drawing_ = i;
                i->draw();
            }
        drawing_ = nullptr;
    }
    current_view_ = 0;
    g.end_room_layer();
    in_gui_ = true;
    g.set_gui();
    for (Instance* i : order)
        if (i->alive_ && i->active_ && i->visible) {
            drawing_ = i;
            i->draw_gui();
        }
    drawing_ = nullptr;
    g.draw_overlays();
    in_gui_ = false;
    if (def) g.set_band_color(def->background_color);
    g.end_frame();
    draw_walk_.swap(order);
}

}  // namespace plat
