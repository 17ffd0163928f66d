// The fields of a list joined by one character ("1080x2400,1440x3200"), empty ones skipped: the
// command lines of the tools that run the app.
#pragma once
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; std::getline(in, w, by);)
        if (!w.empty()) out.push_back(w);
    return out;
}
