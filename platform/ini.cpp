#include "platform/ini.h"

// The packaged header keeps its template bodies behind SI_IMPLEMENTATION; this is the one
// translation unit that includes it, so the bodies are compiled here.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <chrono>
#include <future>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/storage.h"
#include "platform/vars.h"

namespace plat {

namespace {

// A file's keys as parsed, and the version of the file's text they were parsed from or saved as.
using Ini = CSimpleIniCaseA;
Ini new_ini() {
    // Case-sensitive names: every key is spelled one way by its single writer and reader.
    return Ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
}

// A section's saved text, shared between the kept keys and the writes queued with it: never changed
// once made, so a queued write's text stays the one it was asked with.
using Text = std::shared_ptr<const std::string>;
using Texts = std::map<std::string, Text>;

// The texts of a large file's sections as it was loaded, made on a worker thread from the text
// alone (parsed there once more), so that neither thread waits for or touches the other's keys.
using Early = std::shared_future<Texts>;

struct Parsed {
    uint64_t version = 0;
    Ini ini = new_ini();
    // The saved text of each section (its comment, header and keys) not written since, by name:
    // a save makes anew only the sections written to, so a file grown large costs its copy, not
    // the making of its text.
    Texts saved;
    // While the worker makes a large file's texts: the sections written since it was loaded (their
    // texts are made here). Every other section's text is the worker's, waited for where the file is
    // written; once the worker is done its texts are taken into `saved`.
    Early early;
    std::set<std::string> written;

    void written_to(const std::string& section) {
        saved.erase(section);
        if (early.valid()) written.insert(section);
    }
    // Takes the worker's texts once they are ready (never waits).
    void settle() {
        if (!early.valid() || early.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        for (const auto& [name, text] : early.get())
            if (!written.count(name)) saved.emplace(name, text);
        early = Early();
        written.clear();
    }
};

// A section's text as the whole file's save writes it. Without comments it is its header and a
// "key = value" line a key, in the order they were loaded or made; with any, the library's own
// save of the section alone makes it. The keys are taken from the section's own map, which is
// read once: a section of millions of keys costs a walk and a sort, no lookups.
std::string section_text(const Ini& ini, const Ini::Entry& section) {
    std::vector<const Ini::TKeyVal::value_type*> keys;
    bool comments = section.pComment != nullptr;
    if (const Ini::TKeyVal* map = ini.GetSection(section.pItem)) {
        keys.reserve(map->size());
        for (const auto& kv : *map) {
            keys.push_back(&kv);
            comments = comments || kv.first.pComment != nullptr;
        }
    }
    std::sort(keys.begin(), keys.end(),
              [](const auto* a, const auto* b) { return Ini::Entry::LoadOrder()(a->first, b->first); });
    if (!comments) {
        size_t size = std::strlen(section.pItem) + 3;
        for (const auto* kv : keys) size += std::strlen(kv->first.pItem) + std::strlen(kv->second) + 4;
        std::string out;
        out.reserve(size);
        if (*section.pItem) out.append("[").append(section.pItem).append("]\n");
        for (const auto* kv : keys) out.append(kv->first.pItem).append(" = ").append(kv->second).append("\n");
        return out;
    }
    Ini one = new_ini();
    one.SetValue(section.pItem, nullptr, nullptr, section.pComment);
    for (const auto* kv : keys) one.SetValue(section.pItem, kv->first.pItem, kv->second, kv->first.pComment);
    std::string out;
    if (one.Save(out, /*addSignature=*/false) < 0) out.clear();
    return out;
}

// The sections in the order the whole file's save writes them: as they were loaded or made, one
// without a name first.
Ini::TNamesDepend sections_in_order(const Ini& ini) {
    Ini::TNamesDepend sections;
    ini.GetAllSections(sections);
    sections.sort(Ini::Entry::LoadOrder());
    for (auto it = sections.begin(); it != sections.end(); ++it)
        if (!*it->pItem) {
            sections.splice(sections.begin(), sections, it);
            break;
        }
    return sections;
}

Texts all_section_texts(const Ini& ini) {
    Texts out;
    for (const Ini::Entry& section : sections_in_order(ini))
        out.emplace(section.pItem, std::make_shared<const std::string>(section_text(ini, section)));
    return out;
}

// The whole file's text as its sections' texts, in order: cheap to take (the texts are shared, the
// sections not written since are not made again, a section the worker makes is named, not waited
// for), and joined where the file is written.
struct Parts {
    std::vector<Text> texts;    // null: the worker's text of the section named at the same place
    std::vector<std::string> names;
    Early early;
};

Parts file_parts(Parsed& p) {
    p.settle();
    Parts parts;
    for (const Ini::Entry& section : sections_in_order(p.ini)) {
        const std::string name = section.pItem;
        auto at = p.saved.find(name);
        if (at == p.saved.end() && p.early.valid() && !p.written.count(name)) {
            parts.texts.emplace_back();
            parts.early = p.early;
        } else {
            if (at == p.saved.end())
                at = p.saved.emplace(name, std::make_shared<const std::string>(section_text(p.ini, section))).first;
            parts.texts.push_back(at->second);
        }
        parts.names.push_back(name);
    }
    return parts;
}

// The text the parts stand for, as the library's save of the whole file writes it: a blank line
// between two sections.
std::string joined(const Parts& parts) {
    static const std::string none;  // a section the worker did not find (none is ever missed)
    std::vector<const std::string*> texts;
    const Texts* early = parts.early.valid() ? &parts.early.get() : nullptr;
    size_t size = 0;
    for (size_t i = 0; i < parts.texts.size(); ++i) {
        const std::string* t = parts.texts[i].get();
        if (!t) {
            const auto at = early->find(parts.names[i]);
            t = at == early->end() ? nullptr : at->second.get();
        }
        texts.push_back(t ? t : &none);
        size += texts.back()->size() + 2;
    }
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += "\n\n";
        out += *texts[i];
    }
    return out;
}

// Starts the worker that makes the texts of a large file's sections from its (clean) text; an
// empty Early when no thread can be started (the texts are then made here when first saved).
Early early_texts(std::string clean) {
    std::promise<Texts> done;
    Early out = done.get_future().share();
    try {
        std::thread([clean = std::move(clean), done = std::move(done)]() mutable {
            Ini ini = new_ini();
            if (ini.LoadData(clean.data(), clean.size()) < 0) ini.Reset();
            clean = std::string();
            done.set_value(all_section_texts(ini));
        }).detach();
    } catch (const std::system_error&) {
        return Early();
    }
    return out;
}

}  // namespace

struct IniFile::Impl {
    std::string name;
    std::shared_ptr<Parsed> parsed;
    bool dirty = false;
};

namespace {

bool has_line_break(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
bool has_nul(const std::string& s) { return s.find('\0') != std::string::npos; }
bool blank_at_ends(const std::string& s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !s.empty() && (blank(s.front()) || blank(s.back()));
}

bool storable_section(const std::string& s) {
    return !has_line_break(s) && !has_nul(s) && !blank_at_ends(s) && s.find(']') == std::string::npos;
}
bool storable_key(const std::string& k) {
    return !k.empty() && !has_line_break(k) && !has_nul(k) && !blank_at_ends(k) &&
           k.find('=') == std::string::npos && k.front() != '[' && k.front() != ';' && k.front() != '#';
}
bool storable_value(const std::string& v) { return !has_line_break(v) && !has_nul(v) && !blank_at_ends(v); }

// The length of the well-formed UTF-8 sequence at s[i], 0 when the bytes there are not one.
size_t utf8_length(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

// True when the line holds only text: no NUL or other control byte (tabs aside), no broken UTF-8,
// no byte-order mark.
bool clean_line(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
        const size_t n = utf8_length(line, i);
        if (n == 0) return false;
        if (n == 3 && line.compare(i, 3, "\xEF\xBB\xBF") == 0) return false;
        i += n;
    }
    return true;
}

// A section header "[name]" that starts or ends a damaged line (blanks around it allowed), or "".
std::string header_in(const std::string& line) {
    if (!line.empty() && line[0] == '[') {
        const size_t close = line.find(']');
        if (close != std::string::npos) {
            std::string header = line.substr(0, close + 1);
            if (clean_line(header)) return header;
        }
    }
    size_t e = line.size();
    while (e > 0 && (line[e - 1] == ' ' || line[e - 1] == '\t')) --e;
    if (e == 0 || line[e - 1] != ']') return "";
    const size_t open = line.rfind('[', e - 1);
    if (open == std::string::npos) return "";
    std::string header = line.substr(open, e - open);
    return clean_line(header) && header.find(']') == header.size() - 1 ? header : "";
}

// The file's text as the ini parser is given it. The parser reads a C string and stops at the first
// NUL, and a line it cannot place can take the lines after it along, so the text is checked line by
// line first: byte-order marks at the start of a line (before a key or a section) are dropped, and so
// is a section header that never closes; a line with any other damaged byte is left out whole, except that a section header at its end is kept, so
// that the keys below still land in their own section. Every other line goes through as it is.
std::string clean_ini_text(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 1);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Leading blanks and byte-order marks, in any mix.
        size_t b = 0;
        for (;;) {
            while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
            if (line.compare(b, 3, "\xEF\xBB\xBF") == 0) b += 3;
            else break;
        }
        line.erase(0, b);
        if (line.empty()) continue;
        // A section header that never closes would swallow the lines after it, the next header too.
        if (line[0] == '[' && line.find(']') == std::string::npos) continue;
        if (clean_line(line)) {
            out += line;
        } else {
            const std::string header = header_in(line);
            if (header.empty()) continue;
            out += header;
        }
        out += '\n';
    }
    return out;
}

// The files parsed so far, by path, newest use last: an opening of a file whose text has not changed
// since (see file_version) parses nothing, and a read is a lookup.
constexpr size_t kKeptFiles = 4;
constexpr size_t kEarlyTextBytes = 256 * 1024;
long g_parses = 0;
std::vector<std::pair<std::string, std::shared_ptr<Parsed>>>& kept_files() {
    static std::vector<std::pair<std::string, std::shared_ptr<Parsed>>> kept;
    return kept;
}

std::shared_ptr<Parsed> parsed_file(const std::string& name) {
    const std::string path = storage_path(name);
    const uint64_t version = file_version(name);
    auto& kept = kept_files();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == path) {
            auto p = it->second;
            kept.erase(it);
            if (p->version != version) break;
            kept.emplace_back(path, p);
            return p;
        }
    auto p = std::make_shared<Parsed>();
    p->version = version;
    ++g_parses;
    if (auto text = file_read(name)) {
        // Read by length, after the damaged lines are taken out (see clean_ini_text). A file that
        // still does not parse acts as an empty one; it is replaced only if something is written.
        std::string clean = clean_ini_text(*text);
        if (p->ini.LoadData(clean.data(), clean.size()) < 0) p->ini.Reset();
        // A large file's section texts are made on a worker (see Parsed::early); a small one's
        // are made when first saved.
        if (clean.size() >= kEarlyTextBytes) p->early = early_texts(std::move(clean));
    }
    if (kept.size() >= kKeptFiles) kept.erase(kept.begin());
    kept.emplace_back(path, p);
    return p;
}

}  // namespace

IniFile::IniFile() = default;
IniFile::~IniFile() { close(); }

bool IniFile::open(const std::string& name) {
    close();
    if (!valid_file_name(name)) return false;
    impl_ = std::make_unique<Impl>();
    impl_->name = name;
    impl_->parsed = parsed_file(name);
    return true;
}

long IniFile::parse_count_for_tests() { return g_parses; }

bool IniFile::is_open() const { return impl_ != nullptr; }

bool IniFile::has_key(const std::string& section, const std::string& key) const {
    return impl_ && impl_->parsed->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::string IniFile::read_string(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    if (!impl_) return def;
    const char* v = impl_->parsed->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? std::string(v) : def;
}

double IniFile::read_real(const std::string& section, const std::string& key, double def) const {
    if (!impl_) return def;
    const char* v = impl_->parsed->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    double out = 0;
    if (!v || !parse_number(v, out)) return def;
    return out;
}

bool IniFile::write_string(const std::string& section, const std::string& key, const std::string& value) {
    if (!impl_ || !storable_section(section) || !storable_key(key) || !storable_value(value)) return false;
    if (impl_->parsed->ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0) return false;
    impl_->parsed->written_to(section);
    impl_->dirty = true;
    return true;
}

bool IniFile::write_real(const std::string& section, const std::string& key, double value) {
    if (!std::isfinite(value)) return false;
    return write_string(section, key, format_number(value));
}

bool IniFile::close() {
    if (!impl_) return true;
    bool ok = true;
    if (impl_->dirty) {
        // The text is joined where it is written (the writer thread with background writes on): a
        // write of one key to a large file costs its section's text here, not the file's.
        uint64_t asked = 0;
        ok = file_write_late(impl_->name, [parts = file_parts(*impl_->parsed)] { return joined(parts); }, &asked);
        // The keys kept stand for the text just written, under the version it was asked under:
        // after a failed write the file's version moves on from it (even one the writer has failed
        // already), and the next opening reads the folder's text again.
        impl_->parsed->version = ok ? asked : 0;
    }
    impl_.reset();
    return ok;
}

bool IniFile::close_with(std::vector<SetFile> files) {
    const bool dirty = impl_ && impl_->dirty;
    uint64_t asked = 0;
    if (dirty)
        files.push_back(
            SetFile{impl_->name, {}, [parts = file_parts(*impl_->parsed)] { return joined(parts); }, &asked});
    const bool ok = file_write_set_late(files);
    // As for close(): the keys kept stand for the text the set wrote.
    if (dirty) impl_->parsed->version = ok ? asked : 0;
    impl_.reset();
    return ok;
}

}  // namespace plat
