// The command line and the input scripts of the headless runs, read into plain options and commands.
#include "platform/engine/host.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/datetime.h"
#include "platform/vars.h"

namespace plat {
namespace {

// A whole number a long long holds: plain digits are read exactly, other number forms ("1e3") as
// a real that must be whole; 2^63 and beyond, either way, is refused (the cast would be undefined).
bool parse_int(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over here; the
    // real reading further down still gets the whole text.
    if (b != e && *b == '+') ++b;
    long long n = 0;
    const auto r = std::from_chars(b, e, n);
    // The pointer reaches the end when the text is digits throughout, even if the number is too
    // large to hold. Such a number is refused at once through r.ec and does not go on to the real
    // reading, which would round it. "9223372036854775808" ends here with false, while "1e3" stops
    // at the "e" and goes on.
    if (r.ptr == e && b != e) {
        if (r.ec != std::errc()) return false;
        out = n;
        return true;
    }
    double v = 0;
    // 1.5 differs from its floor 1 and is refused, as a NaN would be, since it equals nothing. An
    // infinity equals its own floor and is left to the range test.
    if (!parse_number(s, v) || v != std::floor(v)) return false;
    // Both limits are exact as doubles: -2^63 is itself a long long and passes, while 2^63 is one
    // past the largest and does not.
    if (v < -9223372036854775808.0 || v >= 9223372036854775808.0) return false;
    out = static_cast<long long>(v);
    return true;
}

// Unsigned whole numbers joined by `sep` and nothing else ("1080x2400", "2026-12-27"); false when a
// field is missing, empty, signed or beyond an int.
template <typename... Ints>
bool read_fields(const std::string& s, char sep, Ints&... fields) {
    const char* p = s.data();
    const char* e = p + s.size();
    bool ok = true, first = true;
    // Reads one field at p and leaves p behind its last digit; a field after the first must have
    // the separator before it. With "1080x2400" the first call stops at the "x", and the second
    // steps over it and ends at e. After a failure the remaining calls do nothing.
    auto one = [&](int& out) {
        if (!ok) return;
        if (!first && (p == e || (*p != sep && !(sep == 'x' && *p == 'X')))) {
            ok = false;
            return;
        }
        if (!first) ++p;
        first = false;
        // from_chars would accept a minus sign, so the first character has to be a digit.
        if (p == e || *p < '0' || *p > '9') {
            ok = false;
            return;
        }
        const auto r = std::from_chars(p, e, out);
        ok = r.ec == std::errc();
        p = r.ptr;
    };
    (one(fields), ...);
    // Text left over after the last field, as in "1080x2400x1", makes the whole value fail.
    return ok && p == e;
}

// --display WxH. No phone has a side beyond 4096 pixels; far larger ones overflow the rasteriser.
bool read_display(const std::string& v, HostOptions& o, std::string& err) {
    int w = 0, h = 0;
    if (!read_fields(v, 'x', w, h) || w < 1 || w > 4096 || h < 1 || h > 4096) {
        err = "--display takes WxH, each from 1 to 4096";
        return false;
    }
    o.display_set = true;
    o.display_w = w;
    o.display_h = h;
    return true;
}

bool read_system(const std::string& v, HostOptions& o, std::string& err) {
    o.system_set = true;
    if (v == "android") o.system = SystemType::Android;
    else if (v == "ios") o.system = SystemType::Ios;
    else if (v == "desktop") o.system = SystemType::Desktop;
    else {
        err = "--system takes android, ios or desktop";
        return false;
    }
    return true;
}

// --date YYYY-MM-DD: days of four-digit years from the date-time values' first year, what the date
// texts show.
bool read_date(const std::string& v, HostOptions& o, std::string& err) {
    int y = 0, m = 0, d = 0;
    // The day has no upper limit written out: it must come back unchanged from the date made with
    // it. The tests before it run first, so date_create is given only years 1900 to 9999, months 1
    // to 12 and days from 1.
    if (!read_fields(v, '-', y, m, d) || y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 ||
        d != date_parts(date_create(y, m, d, 12, 0, 0)).day) {
        err = "--date takes a day YYYY-MM-DD from 1900-01-01 to 9999-12-31";
        return false;
    }
    o.start_date_set = true;
    o.start_date = date_create(y, m, d, 12, 0, 0);
    return true;
}

}  // namespace

// Letter case does not matter: the name is lowered before it is compared, and a single letter or
// digit is handed out in upper case, so "a" and "A" both give Key::Char with 'A'. `out` is reset
// even when the name is unknown and false is returned.
bool key_from_name(const std::string& n, KeyEvent& out) {
    std::string s;
    // The cast matters because tolower is undefined for negative values other than EOF, and a
    // plain char may be negative.
    for (char c : n) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out = KeyEvent{};
    if (s == "back") out.key = Key::Back;
    else if (s == "left") out.key = Key::Left;
    else if (s == "right") out.key = Key::Right;
    else if (s == "up") out.key = Key::Up;
    else if (s == "down") out.key = Key::Down;
    else if (s == "enter") out.key = Key::Enter;
    else if (s == "space") out.key = Key::Space;
    else if (s == "backspace") out.key = Key::Backspace;
    else if (s.size() == 1 && std::isalnum(static_cast<unsigned char>(s[0]))) {
        out.key = Key::Char;
        out.ch = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    } else {
        return false;
    }
    return true;
}

// Options are applied from left to right, so a repeated one keeps its last value, and those before
// a bad one are already in `o` when false is returned. `err` has to be empty on entry, as the
// number options test it to choose their message.
bool parse_host_options(const std::vector<std::string>& args, HostOptions& o, std::string& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so that the loop does not read it as an
        // option. It is taken whatever it looks like: in "--storage --trace" the second word
        // becomes the storage value.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                err = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--pace") {
            o.pace = true;
        } else if (a == "--write-log") {
            if (!value(o.write_log)) return false;
        } else if (a == "--exit-at-write-step") {
            long long n = 0;
            // A missing value has already put its message in `err`, and that one is kept; the
            // message about the range is written only for a value that was there but did not fit.
            if (!value(v) || !parse_int(v, n) || n < 0)
                return err.empty() ? (err = "--exit-at-write-step takes a whole number from 0", false) : false;
            o.exit_at_write_step = static_cast<long>(n);
        } else if (a == "--storage") {
            if (!value(o.storage)) return false;
        } else if (a == "--seed") {
            long long s = 0;
            if (!value(v) || !parse_int(v, s))
                return err.empty()
                           ? (err = "--seed takes a whole number from -9223372036854775808 to 9223372036854775807", false)
                           : false;
            o.seed_set = true;
            // A negative seed wraps modulo 2^64: -1 becomes 18446744073709551615.
            o.seed = static_cast<uint64_t>(s);
        } else if (a == "--frames") {
            long long f = 0;
            if (!value(v) || !parse_int(v, f) || f < 0)
                return err.empty() ? (err = "--frames takes a whole number from 0 to 9223372036854775807", false) : false;
            o.frames = f;
        } else if (a == "--display") {
            if (!value(v) || !read_display(v, o, err)) return false;
        } else if (a == "--system") {
            if (!value(v) || !read_system(v, o, err)) return false;
        } else if (a == "--play") {
            if (!value(o.play_file)) return false;
        } else if (a == "--frame-times") {
            if (!value(o.frame_times)) return false;
        } else if (a == "--date") {
            if (!value(v) || !read_date(v, o, err)) return false;
        } else {
            err = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Commands are appended to `out`, which is not cleared first. The first bad line ends the reading,
// with the commands of the lines before it already added.
bool parse_script(const std::string& text, std::vector<ScriptCommand>& out, std::string& err) {
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages and commands carry the
        // line's place in the whole text.
        ++n;
        const auto hash = raw.find('#');
        // Everything from the first '#' is dropped, wherever it stands, and the rest is split at
        // white space, so a file name in a script can contain neither.
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) continue;
        std::vector<std::string> argv;
        for (std::string w; words >> w;) argv.push_back(w);
        ScriptCommand c{ScriptCommand::Wait, 0, 0, "", n};
        auto bad = [&](const std::string& why) {
            err = "line " + std::to_string(n) + ": " + why + ": " + raw;
            return false;
        };
        auto two_numbers = [&]() {
            return argv.size() == 2 && parse_number(argv[0], c.a) && parse_number(argv[1], c.b);
        };
        if (cmd == "wait") {
            long long f = 0;
            // The count is kept as a real: up to 2^53 it is held exactly.
            if (argv.size() != 1 || !parse_int(argv[0], f) || f < 0 || f > 9007199254740992LL)
                return bad("wait takes a frame count from 0 to 9007199254740992");
            c.type = ScriptCommand::Wait;
            c.a = static_cast<double>(f);
        } else if (cmd == "tap" || cmd == "press" || cmd == "release" || cmd == "move") {
            if (!two_numbers()) return bad(cmd + " takes X Y");
            c.type = cmd == "tap"       ? ScriptCommand::Tap
                     : cmd == "press"   ? ScriptCommand::Press
                     : cmd == "release" ? ScriptCommand::Release
                                        : ScriptCommand::Move;
        } else if (cmd == "tapon") {
            // An offset from the kind's centre reaches a part of a wide picture (a segment of a
            // selector, a place in the shoe) wherever the layout of the display puts the picture.
            const bool offset = argv.size() == 3 && parse_number(argv[1], c.a) && parse_number(argv[2], c.b);
            // With the kind alone, c.a and c.b keep their zeros, which means no offset. Two
            // arguments, or an offset that is not numeric, are refused.
            if (argv.size() != 1 && !offset) return bad("tapon takes an object kind, and an offset DX DY");
            c.type = ScriptCommand::TapOn;
            c.text = argv[0];
        } else if (cmd == "back") {
            if (!argv.empty()) return bad("back takes nothing");
            c.type = ScriptCommand::Back;
        } else if (cmd == "key") {
            KeyEvent k;
            // The key is looked up here only to refuse an unknown name while the line is at hand;
            // the command carries the name as written, not the KeyEvent.
            if (argv.size() != 1 || !key_from_name(argv[0], k)) return bad("key takes a key name");
            c.type = ScriptCommand::Key;
            c.text = argv[0];
        } else if (cmd == "shot" || cmd == "dump") {
            if (argv.size() != 1) return bad(cmd + " takes a file");
            c.type = cmd == "shot" ? ScriptCommand::Shot : ScriptCommand::Dump;
            c.text = argv[0];
        } else {
            return bad("unknown command");
        }
        out.push_back(c);
    }
    return true;
}

}  // namespace plat
