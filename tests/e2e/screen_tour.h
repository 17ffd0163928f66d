// A tour of every screen a user reaches, each in the states worth looking at (at rest, mid-hand,
// settled, at the shoe's end; each dialog, menu and options page; the history list and a run page),
// at a chosen display size. The layout check and the picture tests walk it.
#pragma once
#include <string>
#include <vector>

#include "test_tracker_fixture.h"

struct TourSize {
    const char* name;  // "480x854": the desktop window; the others: what a phone reports
    plat::SystemType system;
    int w, h;
};

// The desktop window, phones from small to large and two tablets (shown in a 16:9 port).
inline const TourSize kTourSizes[] = {
    {"480x854", plat::SystemType::Desktop, 1080, 2400},
    {"1080x2400", plat::SystemType::Android, 1080, 2400},
    {"1200x1600", plat::SystemType::Android, 1200, 1600},
    {"720x1280", plat::SystemType::Android, 720, 1280},
    {"1080x2340", plat::SystemType::Android, 1080, 2340},
    {"1440x3200", plat::SystemType::Android, 1440, 3200},
    {"1536x2048", plat::SystemType::Android, 1536, 2048},
};

class ScreenTour : public TrackerTest {
public:
    // Every stop of the tour, by name.
    static const std::vector<std::string>& stops();
    // The buttons a stop must show whole (pictures, by name).
    static std::vector<std::string> buttons(const std::string& stop);

protected:
    void TearDown() override;

    // Boots at the size and brings the app to the stop, drawing with pixels for the last frames
    // (the drawing layer's records then hold the last frame). False with `why` set when it fails.
    bool reach(const std::string& stop, const TourSize& size, std::string& why);

private:
    Start start_for(const TourSize& size) const;
    void pixels_on(int frames = 2);
    bool until(const std::function<bool()>& done, int max_frames);
    bool table(const std::string& mode, const std::string& screen, const TourSize& sz, std::string& why);
    bool stake_practice(const char* selector, int spot);
    bool deal(std::string& why);
    bool clear(std::string& why);
    bool to_end_of_shoe(std::string& why);
    bool eights_table(const TourSize& sz, bool big, std::string& why);
    bool junket_table(const TourSize& sz, bool first_visit, std::string& why);
    void store_run(long run, int shoes, const std::vector<int>& rejected = {});
    Start st;
};
