// Replays every recorded session of tests/replay/sessions and compares what it observes, frame by
// frame, with the stored recording in tests/replay/expected/<session>/: the named globals, the screen,
// the count of each object kind, the sounds played and the files of the storage folder (their size
// and hash at every frame, their whole text at the end). The first frame at which anything differs
// is reported with every name that differs there.
//
// BACCARAT_REPLAY_RECORD=1 rewrites the stored results instead (scripts/record-sessions.sh).
//
// A session is a play script whose "#!" lines give the start options (--seed, --date, --system,
// --display); the app starts with an empty storage folder, as on a first start. Each session runs
// in a process of its own (ctest runs each alone; a second session in one process is handed to a
// child process): the game's globals outlive a session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>
#ifdef __linux__
#include <fcntl.h>
#include <sys/inotify.h>
#endif

#include "app/screens.h"
#include "platform/datetime.h"
#include "platform/engine/engine.h"
#include "platform/engine/gfx.h"
#include "platform/engine/host.h"
#include "platform/engine/sound.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/vars.h"
#include "tables/visit_ledger.h"
#include "replay_dump.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplayDir = BACCARAT_REPLAY_DIR;

bool recording() {
    const char* v = std::getenv("BACCARAT_REPLAY_RECORD");
    return v && *v && std::string(v) != "0";
}

std::string read_file(const fs::path& p, bool* ok = nullptr) {
    std::ifstream f(p, std::ios::binary);
    if (ok) *ok = static_cast<bool>(f);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool write_file(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

// The sessions/*.play files, as found when the build was configured (comma-separated names).
std::vector<std::string> session_names() {
    std::vector<std::string> names;
    std::istringstream in(BACCARAT_REPLAY_SESSIONS);
    for (std::string n; std::getline(in, n, ',');)
        if (!n.empty()) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

// 64-bit FNV-1a: a cheap, stable fingerprint of a file's text.
std::string fingerprint(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%zu bytes, fnv %016llx", text.size(), static_cast<unsigned long long>(h));
    return buf;
}

// The storage folder's files as "file:NAME" entries; re-read only after the folder reported a change
// (inotify), so a look every frame costs next to nothing.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& dir) : dir_(dir) {
#ifdef __linux__
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 &&
            inotify_add_watch(fd_, dir.c_str(),
                              IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                                  IN_ATTRIB) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
#endif
    }
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    const replay::State& files() {
        if (changed()) rescan();
        return files_;
    }
    // Every file's whole text, by name.
    std::map<std::string, std::string> texts() const {
        std::map<std::string, std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_, ec))
            if (e.is_regular_file()) out[e.path().filename().string()] = read_file(e.path());
        return out;
    }

private:
    bool changed() {
        if (first_ || fd_ < 0) {
            first_ = false;
            return true;
        }
#ifdef __linux__
        bool any = false;
        alignas(struct inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            any = true;
        }
        return any;
#else
        return true;
#endif
    }
    void rescan() {
        files_.clear();
        for (const auto& [name, text] : texts()) files_["file:" + name] = fingerprint(text);
    }
    std::string dir_;
    int fd_ = -1;
    bool first_ = true;
    replay::State files_;
};

// Everything observed, kept up to date frame by frame. Only what changed is looked at twice, so a
// look every frame stays cheap.
class Observer {
public:
    explicit Observer(FolderWatch& folder) : folder_(folder) {}

    // Brings the state up to date; true when anything changed since the last call.
    bool update() {
        bool changed = false;
        plat::VarRegistry& v = plat::vars();
        plat::Engine& e = plat::engine();
        // Globals are registered at start-up; the list is read again on a new screen and every
        // 60 frames, in case a screen registers more.
        if (names_.empty() || e.screen_name() != screen_ || e.frame() % 60 == 0) {
            std::vector<std::string> names = v.names();
            if (names != names_) {
                for (const std::string& n : names_) state_.erase(n);
                names_ = std::move(names);
                values_.assign(names_.size(), std::string());
                for (size_t i = 0; i < names_.size(); ++i) state_[names_[i]] = values_[i] = v.text(names_[i]);
                changed = true;
            }
        }
        for (size_t i = 0; i < names_.size(); ++i) {
            std::string t = v.text(names_[i]);
            if (t != values_[i]) {
                state_[names_[i]] = t;
                values_[i] = std::move(t);
                changed = true;
            }
        }
        if (e.screen_name() != screen_ || state_.count("screen:name") == 0) {
            screen_ = e.screen_name();
            state_["screen:name"] = screen_;
            changed = true;
        }
        std::map<std::string_view, int> counts;
        for (const plat::Instance* i : e.all())
            if (i->alive()) ++counts[i->kind_name()];
        if (counts != counts_) {
            for (const auto& kv : counts_) state_.erase("objects:" + std::string(kv.first));
            counts_ = std::move(counts);
            for (const auto& kv : counts_) state_["objects:" + std::string(kv.first)] = std::to_string(kv.second);
            changed = true;
        }
        const auto& sounds = plat::sound_log();
        std::string sound = std::to_string(sounds.size()) + (sounds.empty() ? "" : " " + sounds.back().name);
        if (sound != state_["sound:played"]) {
            state_["sound:played"] = std::move(sound);
            changed = true;
        }
        const replay::State& files = folder_.files();
        if (files != files_) {
            for (const auto& kv : files_) state_.erase(kv.first);
            files_ = files;
            for (const auto& kv : files_) state_.insert(kv);
            changed = true;
        }
        return changed;
    }
    const replay::State& state() const { return state_; }

private:
    FolderWatch& folder_;
    replay::State state_;
    std::vector<std::string> names_, values_;
    std::string screen_;
    std::map<std::string_view, int> counts_;
    replay::State files_;
};

std::string command_text(const plat::ScriptCommand& c) {
    using T = plat::ScriptCommand;
    switch (c.type) {
        case T::Wait: return "wait " + plat::format_number(c.a);
        case T::Tap: return "tap " + plat::format_number(c.a) + " " + plat::format_number(c.b);
        case T::Press: return "press " + plat::format_number(c.a) + " " + plat::format_number(c.b);
        case T::Release: return "release " + plat::format_number(c.a) + " " + plat::format_number(c.b);
        case T::TapOn: return "tapon " + c.text;
        case T::Back: return "back";
        case T::Key: return "key " + c.text;
        default: return c.text.empty() ? "command" : c.text;
    }
}

// A session file: its start options (from "#!" lines) and its commands.
struct Session {
    plat::HostOptions options;
    std::vector<plat::ScriptCommand> commands;
};

bool load_session(const std::string& text, Session& s, std::string& err) {
    std::vector<std::string> args;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#!", 0) != 0) continue;
        std::istringstream words(line.substr(2));
        for (std::string w; words >> w;) args.push_back(w);
    }
    if (!plat::parse_host_options(args, s.options, err)) return false;
    const plat::HostOptions& o = s.options;
    if (!o.seed_set || !o.start_date_set || !o.display_set) {
        err = "a session's #! line needs --seed, --date and --display (and --system unless desktop)";
        return false;
    }
    if (o.headless || !o.storage.empty() || !o.play_file.empty() || o.frames >= 0 || o.trace) {
        err = "a session's #! line takes only --seed, --date, --system and --display";
        return false;
    }
    if (!plat::parse_script(text, s.commands, err)) return false;
    for (const auto& c : s.commands)
        if (c.type == plat::ScriptCommand::Shot || c.type == plat::ScriptCommand::Dump) {
            err = "line " + std::to_string(c.line) + ": a session writes no files of its own (shot, dump)";
            return false;
        }
    return true;
}

// The first line at which two texts differ, for a readable file report.
std::string first_line_difference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(ia, la));
        const bool hb = static_cast<bool>(std::getline(ib, lb));
        if (!ha && !hb) return "they differ only in line ends";
        if (!ha || !hb || la != lb)
            return "first at line " + std::to_string(n) + ": expected " +
                   (ha ? "\"" + replay::escape(la) + "\"" : "(end of file)") + ", got " +
                   (hb ? "\"" + replay::escape(lb) + "\"" : "(end of file)");
    }
}

class Replay : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        static bool sdl = plat::init_platform_headless();
        ASSERT_TRUE(sdl);
        storage_ = (fs::temp_directory_path() / ("baccarat-replay-" + std::to_string(::getpid())) / GetParam()).string();
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        ASSERT_TRUE(plat::set_storage_dir(storage_));
    }
    void TearDown() override {
        plat::engine().reset();
        plat::set_background_writes(false);
        plat::gfx().shutdown();
        plat::sound_log_clear();
        plat::set_clock_override(false);
        plat::set_storage_dir(".");
        fs::remove_all(fs::path(storage_).parent_path());
    }

    // Starts the app as the headless host does, with the session's options.
    void boot(const plat::HostOptions& o) {
        plat::Engine& e = plat::engine();
        e.reset();
        e.raster = false;
        e.system = o.system;
        e.device_w = o.display_w;
        e.device_h = o.display_h;
        const bool phone = o.system != plat::SystemType::Desktop;
        e.window_w = phone ? (o.display_w > 0 ? o.display_w : 720) : 480;
        e.window_h = phone ? (o.display_h > 0 ? o.display_h : 1280) : 854;
        std::string err;
        plat::gfx().shutdown();
        ASSERT_TRUE(plat::gfx().init_headless(e.window_w, e.window_h, err)) << err;
        plat::audio_init(false);
        plat::sound_log_clear();
        plat::rng().seed_with(o.seed);
        plat::rng_seed_fixed() = true;
        plat::set_clock_override(true, o.start_date);
        // Files go through the storage's writer thread, as in the app; the folder is looked at
        // once the frame's writes are written out (see after_frame).
        plat::set_background_writes(true);
        app::game_init();
        // After every frame each money global of the table on screen equals its ledger's value.
        tables::set_money_check(
            [](const std::string& m) { ADD_FAILURE() << "money global apart from the ledger at " << m; });
        e.start("FirstScreen");
    }

    std::string storage_;
};

TEST_P(Replay, MatchesTheRecording) {
    const std::string name = GetParam();
    // The game's globals live on after a session: a second session in this process would start
    // from the first one's leftovers, so it runs in a process of its own (ctest runs each alone).
    static int sessions_run = 0;
    if (sessions_run++ > 0) {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        ASSERT_FALSE(ec) << "run one session per process (--gtest_filter=*/" << name << ")";
        const std::string cmd =
            "'" + self.string() + "' --gtest_brief=1 --gtest_filter='Sessions/Replay.MatchesTheRecording/" + name + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "session " << name << " failed in its own process (report above)";
        return;
    }

    const fs::path play = kReplayDir / "sessions" / (name + ".play");
    const fs::path expected_dir = kReplayDir / "expected" / name;
    Session s;
    std::string err;
    ASSERT_TRUE(load_session(read_file(play), s, err)) << play.string() << ": " << err;

    boot(s.options);
    ASSERT_FALSE(HasFatalFailure());
    FolderWatch folder(storage_);
    replay::Recorder rec;
    plat::Harness h;
    std::string label = "start";
    int line = 0;
    auto frame_now = [] { return static_cast<long long>(plat::engine().frame()); };
    Observer seen(folder);
    plat::drain_writes();
    seen.update();
    rec.observe(frame_now(), label, line, seen.state());
    h.after_frame = [&] {
        plat::drain_writes();
        if (seen.update()) rec.observe(frame_now(), label, line, seen.state());
    };
    // Which command ran each frame, to say where the replay was at a difference.
    struct Span {
        long long first, last;
        int line;
        std::string text;
    };
    std::vector<Span> spans;
    std::string script_error;
    for (const plat::ScriptCommand& c : s.commands) {
        if (h.stopped()) break;
        label = command_text(c);
        line = c.line;
        const long long first = frame_now() + 1;
        const bool ok = h.run_script({c}, err);
        spans.push_back({first, frame_now(), c.line, label});
        if (!ok) {
            script_error = play.filename().string() + ": " + err;
            break;
        }
    }
    h.after_frame = nullptr;
    plat::drain_writes();
    seen.update();
    rec.finish(frame_now(), line, seen.state());
    const std::map<std::string, std::string> files = folder.texts();

    const std::string comment = "Recorded by scripts/record-sessions.sh from sessions/" + name +
                                ".play: after each frame in which anything changed,\n"
                                "what changed (globals; screen:, objects: and sound: of the engine; "
                                "file: of the storage folder).";
    if (recording()) {
        if (!script_error.empty()) {
            // Not stored; what the run saw up to the failing line helps to mend the script.
            const fs::path seen_path = fs::current_path() / (name + ".failed-dumps.txt");
            write_file(seen_path, replay::format_points(rec.points(), comment));
            FAIL() << "not recorded: " << script_error << " (what the run saw: " << seen_path.string() << ")";
        }
        fs::remove_all(expected_dir);
        fs::create_directories(expected_dir / "files");
        ASSERT_TRUE(write_file(expected_dir / "dumps.txt", replay::format_points(rec.points(), comment)));
        for (const auto& [file, text] : files) ASSERT_TRUE(write_file(expected_dir / "files" / file, text));
        std::printf("recorded %s: %zu points, %zu files, frame %lld\n", name.c_str(), rec.points().size(),
                    files.size(), frame_now());
        return;
    }

    bool have = false;
    const std::string stored = read_file(expected_dir / "dumps.txt", &have);
    ASSERT_TRUE(have) << "no recording for session " << name << " (scripts/record-sessions.sh makes it)";
    std::vector<replay::DumpPoint> expected;
    ASSERT_TRUE(replay::parse_points(stored, expected, err)) << (expected_dir / "dumps.txt").string() << ": " << err;
    if (auto d = replay::first_difference(expected, rec.points())) {
        for (const Span& sp : spans)
            if (sp.first <= d->frame && d->frame <= sp.last) {
                d->got_label = sp.text;
                d->got_line = sp.line;
            }
        ADD_FAILURE() << replay::describe(name, *d);
    }
    EXPECT_TRUE(script_error.empty()) << script_error;

    // The files at the end: the same names and the same texts.
    std::map<std::string, std::string> stored_files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(expected_dir / "files", ec))
        if (e.is_regular_file()) stored_files[e.path().filename().string()] = read_file(e.path());
    for (const auto& [file, text] : stored_files) {
        auto it = files.find(file);
        if (it == files.end()) ADD_FAILURE() << "session " << name << ": file " << file << " was not written";
        else if (it->second != text)
            ADD_FAILURE() << "session " << name << ": file " << file << " differs, "
                          << first_line_difference(text, it->second);
    }
    for (const auto& kv : files)
        if (!stored_files.count(kv.first))
            ADD_FAILURE() << "session " << name << ": file " << kv.first << " is new (not in the recording)";
}

INSTANTIATE_TEST_SUITE_P(Sessions, Replay, ::testing::ValuesIn(session_names()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
