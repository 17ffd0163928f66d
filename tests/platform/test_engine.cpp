// The engine's rules that game objects rely on: event order, alarm timing, creation and removal
// during events, freeze and wake, deferred screen changes, persistence and base kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/host.h"
#include "platform/engine/sprite.h"

using plat::engine;
using plat::Instance;

namespace {

std::vector<std::string> g_log;
void log(const std::string& s) { g_log.push_back(s); }

const plat::Sprite* box_sprite() {
    // 100 x 100 units with its origin at the top-left; painted (nothing to draw without a renderer).
    static const plat::Sprite* s = plat::sprite_paint("test_box", 100, 100, 4, 0, 0, [](int) {});
    return s;
}

// Records every event with its frame.
class Recorder : public Instance {
    BACCARAT_KIND(Recorder, plat::Instance)
public:
    std::string tag = "r";
    void rec(const std::string& what) { log(tag + ":" + what + "@" + std::to_string(engine().frame())); }
    void create() override { rec("create"); }
    void destroy() override { rec("destroy"); }
    void begin_step() override { rec("begin"); }
    void step() override { rec("step"); }
    void end_step() override { rec("end"); }
    void draw() override { rec("draw"); }
    void draw_gui() override { rec("gui"); }
    void alarm(int n) override { rec("alarm" + std::to_string(n)); }
    void tap_press() override { rec("press"); }
    void tap_hold() override { rec("hold"); }
    void tap_release() override { rec("release"); }
    void global_press() override { rec("gpress"); }
    void global_release() override { rec("grelease"); }
    void key_press(const plat::KeyEvent&) override { rec("key"); }
    void key_release(const plat::KeyEvent&) override { rec("keyup"); }
    void screen_start() override { rec("start"); }
    void screen_end() override { rec("screenend"); }
    void animation_end() override { rec("animend"); }
};

class Derived : public Recorder {
    BACCARAT_KIND(Derived, Recorder)
};

// Takes the touch on its press, as a prompt's answer does.
class Taker : public Recorder {
    BACCARAT_KIND(Taker, Recorder)
public:
    void tap_press() override {
        rec("press");
        engine().take_touch();
    }
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        g_log.clear();
        engine().views[0] = plat::View{true, 0, 0, 720, 1280, 0, 0, 720, 1280};
        engine().window_w = 720;
        engine().window_h = 1280;
    }
    void TearDown() override { engine().reset(); }
    // A screen whose instances are made by `place`.
    void screen(const std::string& name, std::function<void()> place = {}, std::function<void()> setup = {}) {
        engine().add_screen(plat::ScreenDef{name, std::move(place), std::move(setup), "", 1, 0});
    }
    static std::vector<std::string> only(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : g_log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    plat::Harness h;
};

TEST_F(Fixture, EventsOfOneFrameRunInTheDocumentedOrder) {
    Recorder* r = nullptr;
    screen("A", [&] {
        r = plat::instance_create<Recorder>(10, 10);
        r->sprite = box_sprite();
        r->image_speed = 0;
    });
    engine().start("A");
    r->alarm_set(0, 1);  // armed in frame 0 (the screen's first): fires in frame 1
    h.frame();
    g_log.clear();
    // Press and release in the same frame, with a key: every phase fires once.
    engine().input_key_down({plat::Key::Back, 0});
    engine().input_touch_down(50, 50);
    engine().input_touch_up(50, 50);
    engine().run_frame();
    const std::vector<std::string> want = {"r:begin@1",   "r:alarm0@1", "r:key@1",      "r:press@1", "r:gpress@1",
                                           "r:hold@1",    "r:release@1", "r:grelease@1", "r:step@1",  "r:end@1",
                                           "r:draw@1",    "r:gui@1"};
    EXPECT_EQ(g_log, want);
}

TEST_F(Fixture, OnAPortTouchesAreMovedIntoItAndOnesThatBeginInABandAreDropped) {
    screen("A");
    engine().start("A");
    plat::Engine& e = engine();
    e.set_port(1200, 900);  // bands of 150 pixels either side
    EXPECT_EQ(e.port_left(), 150);
    EXPECT_EQ(e.gui_w(), 900);
    EXPECT_TRUE(e.pillarboxed());
    // Down in the left band, slid into the port and lifted there: no press, hold or release.
    e.input_touch_down(149, 400);
    e.run_frame();
    EXPECT_FALSE(e.touch_pressed() || e.touch_held());
    e.input_touch_move(600, 400);
    e.run_frame();
    EXPECT_FALSE(e.touch_held());
    e.input_touch_up(600, 400);
    e.run_frame();
    EXPECT_FALSE(e.touch_released());
    // Down on the port's first column; dragged into the right band it is held at the last column.
    e.input_touch_down(150, 400);
    e.run_frame();
    EXPECT_TRUE(e.touch_pressed());
    EXPECT_EQ(e.touch_gui_x(), 0);
    e.input_touch_move(1190, 500);
    e.run_frame();
    EXPECT_EQ(e.touch_gui_x(), 899);
    EXPECT_EQ(e.touch_gui_y(), 500);
    e.input_touch_up(1300, 500);
    e.run_frame();
    EXPECT_TRUE(e.touch_released());
    EXPECT_EQ(e.touch_gui_x(), 899);
    // The right band begins at the port's width.
    e.input_touch_down(1050, 400);
    e.run_frame();
    EXPECT_FALSE(e.touch_pressed());
    e.input_touch_up(1050, 400);
    e.run_frame();
    // The whole display again: positions pass through as they come, off its edge too.
    e.set_port(1200, 1200);
    EXPECT_EQ(e.port_left(), 0);
    EXPECT_FALSE(e.pillarboxed());
    e.input_touch_down(10, 400);
    e.run_frame();
    e.input_touch_move(-20, 400);
    e.run_frame();
    EXPECT_EQ(e.touch_gui_x(), -20);
    e.input_touch_up(-20, 400);
    e.run_frame();
}

TEST_F(Fixture, AlarmArmedForNFramesFiresNFramesLaterWhicheverPhaseArmedIt) {
    // Arms alarm 1 for 3 frames in the phase given; alarm 0 (armed at creation for 2) re-arms in the
    // alarm phase itself.
    struct Armer : Recorder {
        std::string phase;
        void begin_step() override {
            if (phase == "begin" && engine().frame() == 5) alarm_set(1, 3);
        }
        void step() override {
            if (phase == "step" && engine().frame() == 5) alarm_set(1, 3);
        }
        void draw() override {
            if (phase == "draw" && engine().frame() == 5) alarm_set(1, 3);
        }
        void alarm(int n) override {
            Recorder::alarm(n);
            if (n == 0 && phase == "alarm") alarm_set(1, 3);
        }
    };
    for (const char* phase : {"begin", "step", "draw", "alarm"}) {
        SetUp();
        Armer* a = nullptr;
        screen("A", [&] {
            a = plat::instance_create<Armer>(0, 0);
            a->phase = phase;
        });
        engine().start("A");
        if (std::string(phase) == "alarm") {
            h.frames(4);
            a->alarm_set(0, 1);  // armed between frames 3 and 4: counts as frame 4, fires at 5
        }
        h.frames(12);
        EXPECT_EQ(only("r:alarm1"), std::vector<std::string>{"r:alarm1@8"}) << phase;
    }
}

TEST_F(Fixture, AlarmOfZeroIsIdleAndAFiringAlarmCanRearmItself) {
    struct Clock : Recorder {
        int fired = 0;
        void alarm(int n) override {
            Recorder::alarm(n);
            if (++fired < 3) alarm_set(0, 2);
        }
    };
    Clock* c = nullptr;
    screen("A", [&] { c = plat::instance_create<Clock>(0, 0); });
    engine().start("A");
    c->alarm_set(1, 0);
    EXPECT_TRUE(c->alarm_idle(1));
    c->alarm_set(0, 2);
    h.frames(10);
    EXPECT_EQ(only("r:alarm"), (std::vector<std::string>{"r:alarm0@2", "r:alarm0@4", "r:alarm0@6"}));
}

TEST_F(Fixture, CreateRunsAtOnceInsideTheCreatorAndNewInstancesJoinLaterPhases) {
    struct Child : Recorder {
        double given = 0;
        void create() override {
            tag = "child";
            Recorder::create();
            log("child sees given=" + std::to_string(static_cast<int>(given)));
        }
    };
    struct Parent : Recorder {
        void create() override {
            log("parent create begins");
            Child* c = plat::instance_create<Child>(1, 2);
            c->given = 7;  // set right after creation: after the child's create event
            log("parent create ends, child given=" + std::to_string(static_cast<int>(c->given)));
        }
        void step() override {
            if (engine().frame() == 1) {
                Child* c = plat::instance_create<Child>(0, 0);
                c->tag = "late";
            }
        }
    };
    screen("A", [] { plat::instance_create<Parent>(0, 0); });
    engine().start("A");
    EXPECT_EQ(g_log[0], "parent create begins");
    EXPECT_EQ(g_log[1], "child:create@0");
    EXPECT_EQ(g_log[2], "child sees given=0");
    EXPECT_EQ(g_log[3], "parent create ends, child given=7");
    g_log.clear();
    h.frames(2);
    // Made in frame 1's step: no step that frame, but end step and drawing of the same frame.
    EXPECT_EQ(only("late"), (std::vector<std::string>{"late:end@1", "late:draw@1", "late:gui@1"}));
}

TEST_F(Fixture, RemovalDuringEventsIsSafeAndHandlesGoStale) {
    struct Killer : Recorder {
        plat::Handle<Recorder> victim;
        void step() override {
            Recorder::step();
            if (auto* v = victim.get()) plat::instance_destroy(v);
            plat::instance_destroy(this);  // own removal in its own event
            plat::instance_destroy(this);  // twice is harmless
        }
    };
    Killer* k = nullptr;
    Recorder* v = nullptr;
    screen("A", [&] {
        k = plat::instance_create<Killer>(0, 0);
        k->tag = "k";
        v = plat::instance_create<Recorder>(0, 0);
        v->tag = "v";
        k->victim = v;
    });
    engine().start("A");
    plat::Handle<Recorder> hv(v), hk(k);
    g_log.clear();
    h.frame();
    // The victim, later in the list, gets no step after its removal; both get their destroy event.
    EXPECT_EQ(g_log, (std::vector<std::string>{"k:begin@0", "v:begin@0", "k:step@0", "v:destroy@0", "k:destroy@0"}));
    EXPECT_FALSE(hv);
    EXPECT_FALSE(hk);
    EXPECT_FALSE(plat::instance_exists<Recorder>());
    h.frames(2);
    EXPECT_TRUE(engine().all().empty());
}

// Walks over a kind nest inside the frame's own walks and inside one another, and each walk keeps
// the instances as they stood when it began, frame after frame (the lists walked are kept and
// used again).
TEST_F(Fixture, NestedWalksEachKeepTheirOwnInstances) {
    struct Walker : Recorder {
        BACCARAT_KIND(Walker, Recorder)
    public:
        void step() override {
            int outer = 0, inner = 0;
            plat::with_all<Walker>([&](Walker&) {
                ++outer;
                plat::with_all<Derived>([&](Derived&) { ++inner; });
                // Made during the walk: not in this walk, nor in the inner ones begun before it.
                if (outer == 1) plat::instance_create<Derived>(0, 0)->tag = "new";
            });
            log("walk " + std::to_string(outer) + " " + std::to_string(inner));
        }
    };
    screen("A", [] {
        plat::instance_create<Walker>(0, 0)->tag = "w1";
        plat::instance_create<Walker>(0, 0)->tag = "w2";
        plat::instance_create<Derived>(0, 0)->tag = "d";
    });
    engine().start("A");
    for (int f = 0; f < 3; ++f) {
        g_log.clear();
        h.frame();
        // Frame f starts with 1 + 2f Derived; each of the two walkers makes one in its own walk,
        // seen by its later inner walks (and by the second walker).
        const int d = 1 + 2 * f;
        EXPECT_EQ(only("walk"), (std::vector<std::string>{"walk 2 " + std::to_string(d + d + 1),
                                                          "walk 2 " + std::to_string(d + 1 + d + 2)}))
            << "frame " << f;
        // The frame's step walk began before this frame's new ones were made: only the earlier
        // frames' new ones step.
        EXPECT_EQ(only("new:step").size(), static_cast<size_t>(2 * f));
        EXPECT_EQ(only("d:step").size(), 1u);
        EXPECT_EQ(plat::instance_number<Derived>(), d + 2);
    }
}

TEST_F(Fixture, FrozenInstancesGetNoEventsTheirAlarmsPauseAndLookupsSkipThem) {
    struct Keeper : Recorder {
        BACCARAT_KIND(Keeper, Recorder)
    };
    Recorder* r = nullptr;
    Keeper* k = nullptr;
    screen("A", [&] {
        r = plat::instance_create<Recorder>(0, 0);
        k = plat::instance_create<Keeper>(0, 0);
        k->tag = "k";
    });
    engine().start("A");
    r->alarm_set(0, 3);  // armed in frame 0: no count in frame 0
    h.frame();
    engine().deactivate_all({Keeper::static_kind()});
    g_log.clear();
    h.frames(5);
    EXPECT_TRUE(only("r:").empty());
    EXPECT_FALSE(only("k:step").empty());
    EXPECT_EQ(plat::instance_number<Recorder>(), 1);  // the keeper is a Recorder too; r is hidden
    EXPECT_EQ(plat::Handle<Recorder>(r).get(), nullptr);
    EXPECT_EQ(plat::Handle<Recorder>(r).get_any(), r);
    engine().activate(r);
    g_log.clear();
    h.frames(4);
    // All three counts were left when it froze; they run in frames 6, 7 and 8 after waking.
    EXPECT_EQ(only("r:alarm"), std::vector<std::string>{"r:alarm0@8"});
}

TEST_F(Fixture, ScreenChangesAreDeferredAndARestartRebuildsOnce) {
    int built = 0, setups = 0;
    screen("A", [&] {
        ++built;
        plat::instance_create<Recorder>(0, 0);
    }, [&] { ++setups; });
    screen("B", [] {});
    engine().start("A");
    double kept_global = 0;
    struct Restarter : Recorder {
        double* g = nullptr;
        void step() override {
            *g += 1;
            engine().restart_screen();
            engine().restart_screen();
            log("after request still on " + engine().screen_name());
        }
    };
    auto* rs = plat::instance_create<Restarter>(0, 0);
    rs->g = &kept_global;
    g_log.clear();
    h.frame();
    EXPECT_EQ(built, 2);
    EXPECT_EQ(setups, 2);
    EXPECT_EQ(kept_global, 1);
    // Both instances ended with the screen (the restarter was not placed by the screen, so it is gone).
    EXPECT_EQ(only("r:screenend").size(), 2u);
    EXPECT_EQ(plat::instance_number<Recorder>(), 1);
    EXPECT_EQ(engine().screen_frame(), 0u);
    // The last request of a frame wins.
    engine().goto_screen("B");
    engine().goto_screen("A");
    h.frame();
    EXPECT_EQ(engine().screen_name(), "A");
}

TEST_F(Fixture, PersistentInstanceSurvivesScreenChangesAndGetsScreenEvents) {
    screen("A", [] {
        auto* p = plat::instance_create<Recorder>(0, 0);
        p->persistent = true;
        p->tag = "p";
    });
    screen("B", [] { plat::instance_create<Recorder>(0, 0); });
    engine().start("A");
    engine().goto_next_screen();
    h.frame();
    EXPECT_EQ(engine().screen_name(), "B");
    EXPECT_EQ(plat::instance_number<Recorder>(), 2);
    EXPECT_EQ(only("p:start").size(), 2u);
    EXPECT_EQ(only("p:screenend").size(), 1u);
}

TEST_F(Fixture, BaseKindsReachDerivedKindsAndInheritEvents) {
    screen("A", [] {
        plat::instance_create<Recorder>(0, 0);
        auto* d = plat::instance_create<Derived>(0, 0);
        d->tag = "d";
    });
    engine().start("A");
    EXPECT_EQ(plat::instance_number<Recorder>(), 2);
    EXPECT_EQ(plat::instance_number<Derived>(), 1);
    EXPECT_EQ(engine().kind_by_name("Derived"), Derived::static_kind());
    EXPECT_TRUE(Derived::static_kind()->is_a(Recorder::static_kind()));
    g_log.clear();
    h.frame();
    EXPECT_FALSE(only("d:step").empty());  // inherited from the base
    for (Instance* i : engine().of_kind(Recorder::static_kind())) plat::instance_destroy(i);
    EXPECT_EQ(plat::instance_number<Recorder>(), 0);
}

// A kind whose destroy event leaves a fade behind, as the game's pages do when they close.
class Fade : public Instance {
    BACCARAT_KIND(Fade, plat::Instance)
};
class Page : public Instance {
    BACCARAT_KIND(Page, plat::Instance)
public:
    void destroy() override { plat::instance_create<Fade>(0, 0); }
};

// Removing every instance of a kind while its destroy event creates another must neither read a list
// the creation has moved nor miss one: at every count of instances around the lists' growth steps,
// by each walk the game uses (all instances, a kind's snapshot, the engine's own removal), with some
// of them frozen.
TEST_F(Fixture, RemovingAllOfAKindWhoseDestroyCreatesIsSafeAtEveryListSize) {
    using Walk = void (*)();
    const Walk walks[] = {
        [] {
            for (Instance* i : engine().all())
                if (i->alive() && i->is_a(Page::static_kind())) plat::instance_destroy(i);
        },
        [] { plat::with_all<Page>([](Page& p) { plat::instance_destroy(&p); }); },
        [] { engine().destroy_all(Page::static_kind(), true); },
    };
    for (size_t w = 0; w < std::size(walks); ++w)
        for (int n = 1; n <= 70; ++n) {
            engine().reset();
            screen("A");
            engine().start("A");
            std::vector<plat::Handle<>> pages;
            for (int k = 0; k < n; ++k) pages.emplace_back(plat::instance_create<Page>(0, 0));
            if (w == 2 && n > 2) engine().deactivate(pages[1].get());
            walks[w]();
            for (const auto& p : pages) EXPECT_FALSE(p.get_any()) << "walk " << w << ", " << n << " pages";
            EXPECT_EQ(plat::instance_number<Fade>(), n) << "walk " << w << ", " << n << " pages";
            EXPECT_EQ(static_cast<int>(engine().all().size()), 2 * n) << "the removed stay listed until the frame ends";
            h.frame();
            EXPECT_EQ(static_cast<int>(engine().all().size()), n);
        }
}

// A stand-in kind of the same name as another is the same kind to lookups and removals.
namespace standin {
class Page : public Instance {
    BACCARAT_KIND(Page, plat::Instance)
};
}  // namespace standin

TEST_F(Fixture, KindsOfOneNameAreOneKindAndLookupsFollowCreationAndRemoval) {
    screen("A");
    engine().start("A");
    auto* a = plat::instance_create<standin::Page>(0, 0);
    auto* b = plat::instance_create<Derived>(0, 0);
    auto* c = plat::instance_create<Recorder>(0, 0);
    EXPECT_EQ(engine().first_of(Page::static_kind()), static_cast<Instance*>(a));
    EXPECT_TRUE(a->is_a(Page::static_kind()));
    EXPECT_FALSE(b->is_a(Page::static_kind()));
    EXPECT_EQ(plat::instance_number<Recorder>(), 2);
    EXPECT_EQ(plat::instance_first<Recorder>(), static_cast<Instance*>(b)) << "creation order";
    engine().deactivate(b);
    EXPECT_EQ(plat::instance_first<Recorder>(), static_cast<Instance*>(c));
    EXPECT_EQ(engine().first_any_of(Recorder::static_kind()), static_cast<Instance*>(b));
    EXPECT_EQ(engine().of_kind_any(Recorder::static_kind()).size(), 2u);
    engine().activate_kind(Recorder::static_kind());
    plat::instance_destroy(b);
    EXPECT_EQ(plat::instance_number<Recorder>(), 1);
    EXPECT_EQ(plat::instance_number<Derived>(), 0);
    h.frame();
    EXPECT_EQ(plat::instance_first<Recorder>(), static_cast<Instance*>(c));
}

// The draw order follows depth changes made between frames, and equal depths keep creation order.
TEST_F(Fixture, DrawOrderFollowsDepthChangesAndCreation) {
    Recorder *a = nullptr, *b = nullptr;
    screen("A", [&] {
        a = plat::instance_create<Recorder>(0, 0);
        a->tag = "a";
        b = plat::instance_create<Recorder>(0, 0);
        b->tag = "b";
    });
    engine().start("A");
    auto draws = [&] {
        g_log.clear();
        h.frame();
        std::string order;
        for (const auto& l : g_log)
            if (l.find(":draw@") != std::string::npos) order += l.substr(0, 1);
        return order;
    };
    EXPECT_EQ(draws(), "ab");
    a->depth = -1;  // drawn over b
    EXPECT_EQ(draws(), "ba");
    b->depth = -1;
    EXPECT_EQ(draws(), "ab");
    auto* c = plat::instance_create<Recorder>(0, 0);
    c->tag = "c";
    c->depth = 5;  // below both
    EXPECT_EQ(draws(), "cab");
    b->visible = false;
    EXPECT_EQ(draws(), "ca");
}

TEST_F(Fixture, ATakenTouchReachesNothingElseUntilItLifts) {
    Recorder* under = nullptr;
    screen("A", [&] {
        auto* t = plat::instance_create<Taker>(100, 100);
        t->tag = "t";
        t->sprite = box_sprite();
        t->image_speed = 0;
        under = plat::instance_create<Recorder>(100, 100);  // later: its press comes after the taker's
        under->tag = "u";
        under->sprite = box_sprite();
        under->image_speed = 0;
    });
    engine().start("A");
    plat::Engine& e = engine();
    g_log.clear();
    // Pressed, held for a tenth of a second and lifted over both: after the taker's press nothing
    // more of this touch reaches anyone, and the polled state reads no touch.
    e.input_touch_down(150, 150);
    e.run_frame();
    EXPECT_TRUE(e.touch_taken());
    EXPECT_FALSE(e.touch_pressed() || e.touch_held());
    for (int i = 0; i < 6; ++i) {
        e.run_frame();
        EXPECT_FALSE(e.touch_held());
    }
    e.input_touch_up(150, 150);
    e.run_frame();
    EXPECT_FALSE(e.touch_released());
    const std::vector<std::string> taker_only = {"t:press@" + std::to_string(e.frame() - 8)};
    std::vector<std::string> touches;
    for (const auto& l : g_log)
        for (const char* ev : {":press", ":hold", ":release", ":gpress", ":grelease"})
            if (l.find(std::string(ev) + "@") != std::string::npos) touches.push_back(l);
    EXPECT_EQ(touches, taker_only);
    // The next touch is free: a quick tap beside the taker reaches the other's global events.
    g_log.clear();
    h.tap(300, 300);
    EXPECT_FALSE(e.touch_taken());
    EXPECT_EQ(only("u:grelease").size(), 1u);
    EXPECT_EQ(only("t:gpress").size(), 1u);
    // Taking with no touch in progress takes nothing, and the next press goes through.
    e.run_frame();
    e.take_touch();
    EXPECT_FALSE(e.touch_taken());
    under->x = 400;  // out from under the taker
    g_log.clear();
    h.tap(450, 150);
    EXPECT_EQ(only("u:press").size(), 1u);
    EXPECT_EQ(only("u:release").size(), 1u);
}

TEST_F(Fixture, TouchHitsUseThePictureBoundsAndMotionAndAnimationFollowTheSteps) {
    Recorder* r = nullptr;
    screen("A", [&] {
        r = plat::instance_create<Recorder>(100, 100);
        r->sprite = box_sprite();
        r->image_speed = 1;
    });
    engine().start("A");
    g_log.clear();
    h.tap(150, 150);
    EXPECT_EQ(only("r:press").size(), 1u);
    EXPECT_EQ(only("r:release").size(), 1u);
    g_log.clear();
    h.tap(250, 150);  // outside: only the global events
    EXPECT_TRUE(only("r:press").empty());
    EXPECT_EQ(only("r:grelease").size(), 1u);
    // Four frames of animation at speed 1 end the animation once per loop.
    g_log.clear();
    h.frames(8);
    EXPECT_EQ(only("r:animend").size(), 2u);
    r->motion_set(90, 5);  // up
    h.frame();
    EXPECT_DOUBLE_EQ(r->y, 95);
    EXPECT_NEAR(r->x, 100, 1e-9);
    r->speed = 0;
    EXPECT_FALSE(r->step_towards(100, 10, 40));
    EXPECT_DOUBLE_EQ(r->y, 55);
    EXPECT_FALSE(r->step_towards(100, 10, 40));
    EXPECT_TRUE(r->step_towards(100, 10, 40));
    EXPECT_DOUBLE_EQ(r->y, 10);  // lands exactly
}

TEST(Script, ParsesCommandsAndNamesTheBadLine) {
    std::vector<plat::ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(plat::parse_script("# start\n\nwait 10\ntap 1.5 2\ntapon ob_bar  # the bar\nback\nkey L\n"
                                   "shot a.png\ndump g.txt\npress 3 4\nmove 3.5 -2\nrelease 3 4\n",
                                   cmds, err))
        << err;
    ASSERT_EQ(cmds.size(), 10u);
    EXPECT_EQ(cmds[0].type, plat::ScriptCommand::Wait);
    EXPECT_EQ(cmds[8].type, plat::ScriptCommand::Move);
    EXPECT_EQ(cmds[8].a, 3.5);
    EXPECT_EQ(cmds[8].b, -2);
    EXPECT_EQ(cmds[1].a, 1.5);
    EXPECT_EQ(cmds[2].text, "ob_bar");
    EXPECT_EQ(cmds[4].text, "L");
    // A tap on a kind takes an offset from its centre, both ways or none.
    cmds.clear();
    ASSERT_TRUE(plat::parse_script("tapon ob_bar -104 2.5\n", cmds, err)) << err;
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].type, plat::ScriptCommand::TapOn);
    EXPECT_EQ(cmds[0].text, "ob_bar");
    EXPECT_EQ(cmds[0].a, -104);
    EXPECT_EQ(cmds[0].b, 2.5);
    for (const char* bad : {"wait\n", "wait -1\n", "tap 1\n", "move 1\n", "move 1 2 3\n", "jump 3\n", "key F13\n",
                            "wait 1.5\n", "tapon\n", "tapon ob_bar 3\n", "tapon ob_bar 3 x\n", "tapon ob_bar 1 2 3\n"}) {
        cmds.clear();
        err.clear();
        EXPECT_FALSE(plat::parse_script(std::string("wait 1\n") + bad, cmds, err)) << bad;
        EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    }
}

TEST(Options, ParsesTheHeadlessOptions) {
    plat::HostOptions o;
    std::string err;
    ASSERT_TRUE(plat::parse_host_options({"--headless"}, o, err)) << err;
    EXPECT_FALSE(o.pace) << "headless frames run as fast as they can unless --pace is given";
    ASSERT_TRUE(plat::parse_host_options({"--headless", "--storage", "/tmp/x", "--seed", "7", "--frames", "90",
                                          "--display", "1080x2400", "--system", "android", "--trace", "--pace"},
                                         o, err))
        << err;
    EXPECT_TRUE(o.headless && o.trace && o.seed_set && o.display_set && o.pace);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.display_w, 1080);
    EXPECT_EQ(o.system, plat::SystemType::Android);
    EXPECT_FALSE(plat::parse_host_options({"--display", "wide"}, o, err));
    EXPECT_FALSE(plat::parse_host_options({"--frames"}, o, err));
    EXPECT_FALSE(plat::parse_host_options({"--bogus"}, o, err));
}

// A display larger than a phone's, or a day the date texts cannot show, is refused with the range:
// 46341 x 46341 pixels overflow the picture rasteriser's int sizes, 65536 x 65536 ask for 24 GB.
TEST(Options, DisplayAndDateAreBounded) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* range;  // in the message when refused
    };
    const char* display_range = "each from 1 to 4096";
    const char* date_range = "from 1900-01-01 to 9999-12-31";
    const std::vector<Case> cases = {
        {{"--display", "4096x4096"}, true, ""},
        {{"--display", "1x1"}, true, ""},
        {{"--display", "1920x1080"}, true, ""},
        {{"--display", "46341x46341"}, false, display_range},
        {{"--display", "65536x65536"}, false, display_range},
        {{"--display", "4097x2400"}, false, display_range},
        {{"--display", "1080x4097"}, false, display_range},
        {{"--display", "0x2400"}, false, display_range},
        {{"--display", "1080x-1"}, false, display_range},
        {{"--display", "1080x2400x3"}, false, display_range},
        {{"--display", "99999999999x2400"}, false, display_range},
        {{"--date", "2026-12-27"}, true, ""},
        {{"--date", "1900-01-01"}, true, ""},
        {{"--date", "9999-12-31"}, true, ""},
        {{"--date", "2024-02-29"}, true, ""},
        {{"--date", "1899-12-31"}, false, date_range},
        {{"--date", "10000-01-01"}, false, date_range},
        {{"--date", "-2026-01-01"}, false, date_range},
        {{"--date", "2026-13-01"}, false, date_range},
        {{"--date", "2026-00-10"}, false, date_range},
        {{"--date", "2026-02-29"}, false, date_range},
        {{"--date", "2026-04-31"}, false, date_range},
        {{"--date", "2026-12-27x"}, false, date_range},
        {{"--date", "2147483648-01-01"}, false, date_range},
    };
    for (const Case& c : cases) {
        plat::HostOptions o;
        std::string err;
        const bool ok = plat::parse_host_options(c.args, o, err);
        EXPECT_EQ(ok, c.ok) << c.args[0] << " " << c.args[1] << ": " << err;
        if (!c.ok) { EXPECT_NE(err.find(c.range), std::string::npos) << c.args[1] << ": " << err; }
    }
    plat::HostOptions o;
    std::string err;
    ASSERT_TRUE(plat::parse_host_options({"--display", "1644x3840", "--date", "2024-02-29"}, o, err)) << err;
    EXPECT_EQ(o.display_w, 1644);
    EXPECT_EQ(o.display_h, 3840);
    EXPECT_EQ(o.start_date, plat::date_create(2024, 2, 29, 12, 0, 0));
}

}  // namespace
