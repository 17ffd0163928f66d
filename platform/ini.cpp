#include "platform/ini.h"

// The packaged header keeps its template bodies behind SI_IMPLEMENTATION; this is the one
// translation unit that includes it, so the bodies are compiled here.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cmath>
#include <optional>

#include "platform/storage.h"
#include "platform/vars.h"

namespace plat {

struct IniFile::Impl {
    std::string name;
    // Case-sensitive names: every key is spelled one way by its single writer and reader.
    CSimpleIniCaseA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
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

}  // namespace

IniFile::IniFile() = default;
IniFile::~IniFile() { close(); }

bool IniFile::open(const std::string& name) {
    close();
    if (!valid_file_name(name)) return false;
    impl_ = std::make_unique<Impl>();
    impl_->name = name;
    if (auto text = file_read(name)) {
        // A file that does not parse acts as an empty one; it is replaced only if something is written.
        if (impl_->ini.LoadData(*text) < 0) impl_->ini.Reset();
    }
    return true;
}

bool IniFile::is_open() const { return impl_ != nullptr; }

bool IniFile::has_key(const std::string& section, const std::string& key) const {
    return impl_ && impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::string IniFile::read_string(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    if (!impl_) return def;
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? std::string(v) : def;
}

double IniFile::read_real(const std::string& section, const std::string& key, double def) const {
    if (!impl_) return def;
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    double out = 0;
    if (!v || !parse_number(v, out)) return def;
    return out;
}

bool IniFile::write_string(const std::string& section, const std::string& key, const std::string& value) {
    if (!impl_ || !storable_section(section) || !storable_key(key) || !storable_value(value)) return false;
    if (impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0) return false;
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
        std::string text;
        ok = impl_->ini.Save(text, /*addSignature=*/false) >= 0 && file_write(impl_->name, text);
    }
    impl_.reset();
    return ok;
}

}  // namespace plat
