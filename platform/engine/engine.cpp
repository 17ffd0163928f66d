/*
 * Keeps the engine's instances and the indexes used to look them up: by id, and by kind, where an
 * instance is listed under its own kind and every ancestor. Destroying an instance marks it and
 * queues it but leaves it in the lists, so the queries filter on the alive and active flags.
 * Deactivated instances stay alive and are hidden from the ordinary queries, while the "any"
 * variants still return them.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/engine/gfx.h"
#include "platform/engine/sprite.h"

namespace plat {
namespace {

// A function-local static is built on first call, so the map is usable even during static
// initialisation of other files.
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

// Ids are dense, counting from 0 in order of first use, because they index by_kind_. They go by
// name: two Kind objects with the same name share an id.
int kind_intern(const Kind* k) {
    auto& ids = kind_ids();
    auto it = ids.find(k->name);
    const int id = it != ids.end() ? it->second : static_cast<int>(ids.size());
    if (it == ids.end()) ids.emplace(k->name, id);
    k->id_ = id;
    return id;
}

// Registers the ancestors too, so a parent kind can be found by name before it has any instance of
// its own. A later kind with the same name replaces the earlier one.
void register_kind(const Kind* k) {
    for (; k; k = k->parent) kind_names()[k->name] = k;
}

// ---------------- Instance ----------------

Instance::Instance() = default;
Instance::~Instance() = default;

// Valid alarms are 0 to 11; other numbers are ignored. Zero or negative frames disarm the alarm by
// storing -1. alarms_armed_ mirrors the counts with one bit per alarm (alarm 3 is bit value 8), so
// both must change together.
void Instance::alarm_set(int n, int frames) {
    if (n < 0 || n >= 12) return;
    Alarm& a = alarms_[static_cast<size_t>(n)];
    a.count = frames > 0 ? frames : -1;
    a.armed_frame = engine().frame();
    if (frames > 0) alarms_armed_ = static_cast<uint16_t>(alarms_armed_ | 1u << n);
    else alarms_armed_ = static_cast<uint16_t>(alarms_armed_ & ~(1u << n));
}

// Sets heading and speed without moving the instance. The y difference is negated because y grows
// downwards, so a target straight above gives 90 degrees.
void Instance::move_towards_point(double tx, double ty, double spd) {
    direction = std::atan2(-(ty - y), tx - x) * 180.0 / kPi;
    speed = spd;
}

bool Instance::step_towards(double tx, double ty, double spd) {
    const double dx = tx - x, dy = ty - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Snapping to the target prevents overshoot. The zero test also guards the division below when
    // spd is negative. Otherwise the step is scaled: from (0, 0) to (30, 40) at speed 10, d is 50
    // and the move is (6, 8).
    if (d <= spd || d == 0) {
        x = tx;
        y = ty;
        return true;
    }
    x += dx / d * spd;
    y += dy / d * spd;
    return false;
}

// Ignores image_angle. Without a sprite it returns false and leaves the outputs unset.
bool Instance::bounds(double& left, double& top, double& right, double& bottom) const {
    if (!sprite) return false;
    const double l = x - sprite->origin_x * image_xscale;
    const double t = y - sprite->origin_y * image_yscale;
    const double r = l + sprite->width * image_xscale;
    const double b = t + sprite->height * image_yscale;
    // A negative scale mirrors the edges: x 100, origin 10, width 40 and scale -1 give l = 110 and
    // r = 70, so they are sorted here.
    left = std::min(l, r);
    right = std::max(l, r);
    top = std::min(t, b);
    bottom = std::max(t, b);
    return true;
}

bool Instance::contains_point(double px, double py) const {
    double l, t, r, b;
    if (!bounds(l, t, r, b)) return false;
    // Right and bottom edges are exclusive, so a point on the border between two touching boxes
    // belongs to one of them.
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

// The flag is cleared before the instance's own destroy() runs, so a nested call for the same
// instance returns at once, and the id no longer resolves inside that hook. Nothing is freed here;
// the pointer goes to dead_.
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

// Returns the raw list, dead and inactive instances included, by reference. Adopting an instance
// can grow it, so code that may create instances should walk a copy such as of_kind gives.
const std::vector<Instance*>& Engine::kind_list(const Kind* k) const {
    const auto id = static_cast<size_t>(k->id());
    return id < by_kind_.size() ? by_kind_[id] : no_instances();
}

// Refills the lists in the order of instances_. Clearing each list rather than dropping it keeps
// its capacity.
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

// Lends out an empty vector that keeps the capacity of an earlier walk, saving an allocation.
// Nested walks each get their own; walk_done hands one back.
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

// Loops over a copy, since destroy hooks may create or destroy others. Instances created meanwhile
// are spared, and those already destroyed are skipped by destroy().
void Engine::destroy_all(const Kind* k, bool frozen_too) {
    for (Instance* i : frozen_too ? of_kind_any(k) : of_kind(k)) destroy(i);
}

const Kind* Engine::kind_by_name(const std::string& name) const {
    auto it = kind_names().find(name);
    return it == kind_names().end() ? nullptr : it->second;
}

// Kept instances are left as they are, so one that was already inactive is not woken.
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

// Wakes instances of descendant kinds as well, since they are in the same list.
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

// Drops just the id lookup; the instance stays in the other lists.
void Engine::forget_id(uint64_t id) { id_map().erase(id); }

void Engine::debug(const std::string& line) {
    if (debug_sink) debug_sink(line);
}

}  // namespace plat
