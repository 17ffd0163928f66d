// A text made from a number, for texts drawn every frame whose numbers change only now and then
// (money, counts): made again only when the number differs, bit for bit, from the one it was made
// from (so -0 still reads as its maker writes it), and otherwise handed back as it is.
#pragma once
#include <bit>
#include <cstdint>
#include <string>

namespace shell {

class number_text {
public:
    using maker = std::string (*)(double);
    explicit number_text(maker make) : make_(make) {}
    const std::string& of(double v) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        if (!made_ || bits != from_) {
            text_ = make_(v);
            from_ = bits;
            made_ = true;
        }
        return text_;
    }

private:
    maker make_;
    bool made_ = false;
    uint64_t from_ = 0;
    std::string text_;
};

}  // namespace shell
