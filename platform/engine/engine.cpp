#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"
#include "platform/storage.h"

namespace plat {
namespace {

std::unordered_map<uint64_t, Instance*>& id_map() {
    static std::unordered_map<uint64_t, Instance*> m;
    return m;
}

std::map<std::string, const Kind*>& kind_names() {
    static std::map<std::string, const Kind*> m;
    return m;
}

std::unordered_map<std::string, int>& kind_ids() {
    static std::unordered_map<std::string, int> m;
    return m;
}

const std::vector<Instance*>& no_instances() {
    static const std::vector<Instance*> none;
    return none;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

Engine& engine() {
    static Engine e;
    return e;
}

int kind_intern(const Kind* k) {
    auto& ids = kind_ids();
    auto it = ids.find(k->name);
    const int id = it != ids.end() ? it->second : static_cast<int>(ids.size());
    if (it == ids.end()) ids.emplace(k->name, id);
    k->id_ = id;
    return id;
}

void register_kind(const Kind* k) {
    for (; k; k = k->parent) kind_names()[k->name] = k;
}

// ---------------- Instance ----------------

Instance::Instance() = default;
Instance::~Instance() = default;

void Instance::alarm_set(int n, int frames) {
    if (n < 0 || n >= 12) return;
    Alarm& a = alarms_[static_cast<size_t>(n)];
    a.count = frames > 0 ? frames : -1;
    a.armed_frame = engine().frame();
    if (frames > 0) alarms_armed_ = static_cast<uint16_t>(alarms_armed_ | 1u << n);
    else alarms_armed_ = static_cast<uint16_t>(alarms_armed_ & ~(1u << n));
}

void Instance::move_towards_point(double tx, double ty, double spd) {
    direction = std::atan2(-(ty - y), tx - x) * 180.0 / kPi;
    speed = spd;
}

bool Instance::step_towards(double tx, double ty, double spd) {
    const double dx = tx - x, dy = ty - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= spd || d == 0) {
        x = tx;
        y = ty;
        return true;
    }
    x += dx / d * spd;
    y += dy / d * spd;
    return false;
}

bool Instance::bounds(double& left, double& top, double& right, double& bottom) const {
    if (!sprite) return false;
    const double l = x - sprite->origin_x * image_xscale;
    const double t = y - sprite->origin_y * image_yscale;
    const double r = l + sprite->width * image_xscale;
    const double b = t + sprite->height * image_yscale;
    left = std::min(l, r);
    right = std::max(l, r);
    top = std::min(t, b);
    bottom = std::max(t, b);
    return true;
}

bool Instance::contains_point(double px, double py) const {
    double l, t, r, b;
    if (!bounds(l, t, r, b)) return false;
    return px >= l && px < r && py >= t && py < b;
}

void Instance::draw_self() {
    if (!sprite) return;
    gfx().sprite(*sprite, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

// ---------------- Engine: instances ----------------

void Engine::adopt(Instance* p, double x, double y) {
    p->id_ = next_id_++;
    p->x = p->xstart = p->xprevious = x;
    p->y = p->ystart = p->yprevious = y;
    instances_.push_back(p);
    id_map()[p->id_] = p;
    register_kind(p->kind());
    for (const Kind* k = p->kind(); k; k = k->parent) {
        const auto id = static_cast<size_t>(k->id());
        if (id >= by_kind_.size()) by_kind_.resize(id + 1);
        by_kind_[id].push_back(p);
    }
    order_dirty_ = true;
}

void Engine::destroy(Instance* i) {
    if (!i || !i->alive_) return;
    i->alive_ = false;
    id_map().erase(i->id_);
    i->destroy();
    dead_.push_back(i);
}

Instance* Engine::find(uint64_t id) const {
    auto it = id_map().find(id);
    if (it == id_map().end()) return nullptr;
    return it->second->active_ ? it->second : nullptr;
}

Instance* Engine::find_any(uint64_t id) const {
    auto it = id_map().find(id);
    return it == id_map().end() ? nullptr : it->second;
}

const std::vector<Instance*>& Engine::kind_list(const Kind* k) const {
    const auto id = static_cast<size_t>(k->id());
    return id < by_kind_.size() ? by_kind_[id] : no_instances();
}

void Engine::rebuild_kind_lists() {
    for (auto& l : by_kind_) l.clear();
    for (Instance* i : instances_)
        for (const Kind* k = i->kind(); k; k = k->parent) {
            const auto id = static_cast<size_t>(k->id());
            if (id >= by_kind_.size()) by_kind_.resize(id + 1);
            by_kind_[id].push_back(i);
        }
    order_dirty_ = true;
}

std::vector<Instance*> Engine::of_kind(const Kind* k) const {
    std::vector<Instance*> out;
    for (Instance* i : kind_list(k))
        if (i->alive_ && i->active_) out.push_back(i);
    return out;
}

void Engine::of_kind_into(const Kind* k, std::vector<Instance*>& out) const {
    out.clear();
    for (Instance* i : kind_list(k))
        if (i->alive_ && i->active_) out.push_back(i);
}

std::vector<Instance*> Engine::walk_list() {
    if (spare_walks_.empty()) return {};
    std::vector<Instance*> l = std::move(spare_walks_.back());
    spare_walks_.pop_back();
    l.clear();
    return l;
}

void Engine::walk_done(std::vector<Instance*>&& list) { spare_walks_.push_back(std::move(list)); }

std::vector<Instance*> Engine::of_kind_any(const Kind* k) const {
    std::vector<Instance*> out;
    for (Instance* i : kind_list(k))
        if (i->alive_) out.push_back(i);
    return out;
}

Instance* Engine::first_of(const Kind* k) const {
    for (Instance* i : kind_list(k))
        if (i->alive_ && i->active_) return i;
    return nullptr;
}

Instance* Engine::first_any_of(const Kind* k) const {
    for (Instance* i : kind_list(k))
        if (i->alive_) return i;
    return nullptr;
}

int Engine::count_of(const Kind* k) const {
    int n = 0;
    for (Instance* i : kind_list(k))
        if (i->alive_ && i->active_) ++n;
    return n;
}

void Engine::destroy_all(const Kind* k, bool frozen_too) {
    for (Instance* i : frozen_too ? of_kind_any(k) : of_kind(k)) destroy(i);
}

const Kind* Engine::kind_by_name(const std::string& name) const {
    auto it = kind_names().find(name);
    return it == kind_names().end() ? nullptr : it->second;
}

void Engine::deactivate_all(const std::vector<const Kind*>& keep, const Instance* keep_instance) {
    for (Instance* i : instances_) {
        if (!i->alive_ || i == keep_instance) continue;
        bool kept = false;
        for (const Kind* k : keep)
            if (i->is_a(k)) kept = true;
        if (!kept) i->active_ = false;
    }
}

void Engine::activate_all() {
    for (Instance* i : instances_)
        if (i->alive_) i->active_ = true;
}

void Engine::activate_kind(const Kind* k) {
    for (Instance* i : kind_list(k))
        if (i->alive_) i->active_ = true;
}

void Engine::activate(Instance* i) {
    if (i && i->alive_) i->active_ = true;
}

void Engine::deactivate(Instance* i) {
    if (i && i->alive_) i->active_ = false;
}

std::vector<Instance*> Engine::snapshot() const { return instances_; }

// ---------------- Engine: screens ----------------

void Engine::add_screen(ScreenDef def) {
    for (auto& s : screens_)
        if (s.name == def.name) {
            s = std::move(def);
            return;
        }
    screens_.push_back(std::move(def));
}

void Engine::set_screen_content(const std::string& name, std::function<void()> place, std::function<void()> setup) {
    for (auto& s : screens_)
        if (s.name == name) {
            s.place = std::move(place);
            s.setup = std::move(setup);
            return;
        }
    debug("no screen " + name + " to fill");
}

int Engine::screen_index(const std::string& name) const {
    for (size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i].name == name) return static_cast<int>(i);
    return -1;
}

const ScreenDef* Engine::screen_def() const {
    const int i = screen_index(current_);
    return i < 0 ? nullptr : &screens_[static_cast<size_t>(i)];
}

const ScreenDef* Engine::screen_def(const std::string& name) const {
    const int i = screen_index(name);
    return i < 0 ? nullptr : &screens_[static_cast<size_t>(i)];
}

void Engine::start(const std::string& first_screen) {
    ended_ = false;
    build_screen(first_screen);
}

void Engine::reset() {
    for (Instance* i : instances_) {
        if (i->alive_) id_map().erase(i->id_);
        delete i;
    }
    instances_.clear();
    dead_.clear();  // removed instances stay in instances_ until freed: deleted above
    by_kind_.clear();
    draw_order_.clear();
    draw_depths_.clear();
    order_dirty_ = true;
    screens_.clear();
    current_.clear();
    pending_change_ = pending_end_ = ended_ = false;
    frame_ = screen_start_frame_ = 0;
    touch_ = Touch{};
    port_left_ = 0;
    boxed_ = false;
    keys_down_.clear();
    keys_up_.clear();
    views = {};
}

void Engine::goto_screen(const std::string& name) {
    if (screen_index(name) < 0) {
        debug("unknown screen " + name);
        return;
    }
    pending_ = name;
    pending_change_ = true;
}

void Engine::goto_next_screen() {
    const int i = screen_index(current_);
    if (i >= 0 && i + 1 < static_cast<int>(screens_.size())) goto_screen(screens_[static_cast<size_t>(i) + 1].name);
}

void Engine::restart_screen() { goto_screen(current_); }

void Engine::end_game() { pending_end_ = true; }

void Engine::end_screen() {
    for (Instance* i : snapshot())
        if (i->alive_ && i->active_) i->screen_end();
    std::vector<Instance*> keep;
    for (Instance* i : instances_) {
        if (i->alive_ && i->persistent) {
            keep.push_back(i);
        } else if (i->alive_) {
            // One removed in its own screen-end event is already waiting in dead_.
            id_map().erase(i->id_);
            i->alive_ = false;
            dead_.push_back(i);
        }
    }
    instances_ = std::move(keep);
    free_dead();
    rebuild_kind_lists();
}

void Engine::build_screen(const std::string& name) {
    const int idx = screen_index(name);
    if (idx < 0) return;
    current_ = name;
    screen_start_frame_ = frame_;
    ++screens_built_;
    if (on_screen_) on_screen_(name, frame_);
    // Copy: place() may register further screens.
    const ScreenDef def = screens_[static_cast<size_t>(idx)];
    if (def.place) def.place();
    if (def.setup) def.setup();
    for (Instance* i : snapshot())
        if (i->alive_ && i->active_) i->screen_start();
}

void Engine::free_dead() {
    if (dead_.empty()) return;
    // Removed instances are no longer alive: one pass over each list drops them all.
    auto gone = [](Instance* i) { return !i->alive_; };
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(), gone), instances_.end());
    for (auto& l : by_kind_) l.erase(std::remove_if(l.begin(), l.end(), gone), l.end());
    draw_order_.clear();
    order_dirty_ = true;
    // A destroy event run by a destructor must not see freed memory: take the list first.
    std::vector<Instance*> doomed;
    doomed.swap(dead_);
    for (Instance* d : doomed) delete d;
}

// ---------------- Engine: input ----------------

double Engine::port_x_of(double x) const {
    if (!boxed_) return x;
    return std::clamp(x - port_left_, 0.0, static_cast<double>(window_w) - 1);
}

void Engine::input_touch_down(double x, double y) {
    touch_.in_band = boxed_ && (x < port_left_ || x >= port_left_ + window_w);
    if (touch_.in_band) return;
    touch_.down_event = true;
    touch_.gx = port_x_of(x);
    touch_.gy = y;
}
void Engine::input_touch_move(double x, double y) {
    if (touch_.in_band) return;
    touch_.gx = port_x_of(x);
    touch_.gy = y;
}
void Engine::input_touch_up(double x, double y) {
    if (touch_.in_band) {
        touch_.in_band = false;
        return;
    }
    touch_.up_event = true;
    touch_.gx = port_x_of(x);
    touch_.gy = y;
}
void Engine::input_key_down(KeyEvent k) { keys_down_.push_back(k); }
void Engine::input_key_up(KeyEvent k) { keys_up_.push_back(k); }

void Engine::set_window_size(int w, int h) {
    window_w = w > 0 ? w : 720;
    window_h = h > 0 ? h : 1280;
    port_left_ = 0;
    boxed_ = false;
    gfx().resize(window_w, window_h);
}

void Engine::set_port(int display_w, int port_w) {
    if (port_w <= 0 || port_w >= display_w) port_w = display_w;
    port_left_ = (display_w - port_w) / 2;
    boxed_ = port_w < display_w;
    window_w = port_w;
    gfx().set_port(port_left_, port_w);
}

void Engine::gui_to_room(double gx, double gy, double& rx, double& ry) const {
    const View& v = views[0];
    const double sx = v.port_w / static_cast<double>(window_w) * (v.w / v.port_w);
    const double sy = v.port_h / static_cast<double>(window_h) * (v.h / v.port_h);
    rx = v.x + gx * sx;
    ry = v.y + gy * sy;
}

void Engine::room_to_gui(double rx, double ry, double& gx, double& gy) const {
    const View& v = views[0];
    gx = (rx - v.x) * window_w / v.w;
    gy = (ry - v.y) * window_h / v.h;
}

double Engine::mouse_x() const {
    double rx, ry;
    gui_to_room(touch_.gx, touch_.gy, rx, ry);
    return rx;
}
double Engine::mouse_y() const {
    double rx, ry;
    gui_to_room(touch_.gx, touch_.gy, rx, ry);
    return ry;
}

std::vector<Instance*> Engine::under_touch() const {
    const double mx = mouse_x(), my = mouse_y();
    std::vector<Instance*> out;
    for (Instance* i : instances_)
        if (i->alive_ && i->active_ && i->contains_point(mx, my)) out.push_back(i);
    return out;
}

void Engine::debug(const std::string& line) {
    if (debug_sink) debug_sink(line);
}

// ---------------- Engine: the frame ----------------

void Engine::run_frame() {
    if (ended_) return;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const Clock::time_point t0 = Clock::now();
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
    std::vector<KeyEvent> kd, ku;
    kd.swap(keys_down_);
    ku.swap(keys_up_);

    // Each phase walks the instances as they stood when it began.
    auto each = [this](auto&& fn) {
        std::vector<Instance*> walk = walk_list();
        walk.assign(instances_.begin(), instances_.end());
        for (Instance* i : walk)
            if (i->alive_ && i->active_) fn(i);
        walk_done(std::move(walk));
    };

    each([](Instance* i) { i->begin_step(); });

    each([this](Instance* i) {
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

    for (const KeyEvent& k : kd) each([&k](Instance* i) { i->key_press(k); });
    for (const KeyEvent& k : ku) each([&k](Instance* i) { i->key_release(k); });

    // A touch taken by an instance (take_touch) reaches no one after it, in this frame or later.
    auto free_touch = [this] { return !touch_.taken; };
    if (touch_.pressed) {
        for (Instance* i : under_touch())
            if (free_touch() && i->alive_ && i->active_) i->tap_press();
        each([&](Instance* i) {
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
        each([&](Instance* i) {
            if (free_touch()) i->global_release();
        });
    }

    each([](Instance* i) { i->step(); });
    each([](Instance* i) { i->end_step(); });

    each([](Instance* i) {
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

    const Clock::time_point t1 = Clock::now();
    draw_phase();
    const Clock::time_point t2 = Clock::now();
    draw_ms_ = ms(t1, t2);

    free_dead();
    ++frame_;
    if (pending_end_) {
        each([](Instance* i) { i->game_end(); });
        // The game is over: whatever it saved reaches the disk before the program goes on to end.
        drain_writes();
        ended_ = true;
    } else if (pending_change_) {
        pending_change_ = false;
        end_screen();
        build_screen(pending_);
    }
    logic_ms_ = ms(t0, t1) + ms(t2, Clock::now());
    if (on_frame_end_) on_frame_end_();
}

void Engine::draw_phase() {
    // Higher depth first (drawn below); equal depths keep creation order. Sorted again only when an
    // instance came or went or a depth changed since the last frame.
    if (!order_dirty_)
        for (size_t n = 0; n < draw_order_.size(); ++n)
            if (draw_order_[n]->depth != draw_depths_[n]) {
                order_dirty_ = true;
                break;
            }
    if (order_dirty_) {
        draw_order_ = instances_;
        std::stable_sort(draw_order_.begin(), draw_order_.end(),
                         [](Instance* a, Instance* b) { return a->depth > b->depth; });
        draw_depths_.resize(draw_order_.size());
        for (size_t n = 0; n < draw_order_.size(); ++n) draw_depths_[n] = draw_order_[n]->depth;
        order_dirty_ = false;
    }
    // Those created while drawing are not drawn in this frame: walk the order as it stands now.
    std::vector<Instance*> order;
    order.swap(draw_walk_);
    order.clear();
    for (Instance* i : draw_order_)
        if (i->alive_ && i->active_ && i->visible) order.push_back(i);

    Gfx& g = gfx();
    const ScreenDef* def = screen_def();
    const Sprite* bg = def && !def->background.empty() ? sprite_get(def->background) : nullptr;
    // The canvas needs no clearing when view 0 fills it and the screen's background colour or
    // picture (both opaque) covers that view.
    const View& v0 = views[0];
    const double k = g.raster_scale();
    const bool v0_fills = v0.visible && v0.port_x <= 0 && v0.port_y <= 0 && v0.port_w * k >= g.width() - 0.5 &&
                          v0.port_h * k >= g.height() - 0.5;
    bool v0_covered = false;
    if (v0_fills && def) {
        const double bw = bg ? bg->width * def->background_scale : 0, bh = bg ? bg->height * def->background_scale : 0;
        const bool filled = !bg || bh < v0.y + v0.h;  // the colour is drawn (see below)
        v0_covered = filled || (v0.x >= 0 && v0.y >= 0 && bw >= v0.x + v0.w);
    }
    g.begin_frame(!v0_covered);
    for (int v = 0; v < static_cast<int>(views.size()); ++v) {
        if (v == 1) continue;  // view 1 is the screen copy: taken from view 0's picture below
        if (!views[static_cast<size_t>(v)].visible) continue;
        current_view_ = v;
        const View& view = views[static_cast<size_t>(v)];
        g.set_view(view);
        if (def) {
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
