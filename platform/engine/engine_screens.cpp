// The engine's screens: registering them, going from one to the next, and what is kept or
// removed when a screen ends.
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/engine/gfx.h"

namespace plat {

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

void Engine::set_screen_first_pictures(const std::string& name, std::function<void()> name_them) {
    first_pictures_[name] = std::move(name_them);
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
        if (i->alive_) forget_id(i->id_);
        delete i;
    }
    instances_.clear();
    dead_.clear();  // removed instances stay in instances_ until freed: deleted above
    by_kind_.clear();
    draw_order_.clear();
    draw_depths_.clear();
    order_dirty_ = true;
    screens_.clear();
    first_pictures_.clear();
    current_.clear();
    pending_change_ = pending_end_ = ended_ = false;
    frame_ = screen_start_frame_ = 0;
    touch_ = Touch{};
    port_left_ = 0;
    boxed_ = false;
    keys_down_.clear();
    keys_up_.clear();
    views = {};
    spare_until_ = kSpareUntil;
}

void Engine::goto_screen(const std::string& name) {
    if (screen_index(name) < 0) {
        debug("unknown screen " + name);
        return;
    }
    pending_ = name;
    pending_change_ = true;
}

void Engine::foresee_screen(const std::string& name) {
    // A screen restarted keeps its pictures.
    if (name == current_ || screen_index(name) < 0) return;
    const auto it = first_pictures_.find(name);
    gfx().foresee(name, it != first_pictures_.end() ? it->second : std::function<void()>{});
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
            forget_id(i->id_);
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

}  // namespace plat
