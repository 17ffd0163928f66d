// Seedable random numbers of our own, so a seed gives the same sequence on every platform and
// standard library (std::uniform_int_distribution and std::shuffle differ between them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

// xoshiro256** seeded through splitmix64.
class Rng {
public:
    explicit Rng(uint64_t seed = 0x9E3779B97F4A7C15ull) { seed_with(seed); }

    void seed_with(uint64_t seed) {
        seed_ = seed;
        uint64_t z = seed;
        for (auto& w : s_) w = splitmix(z);
    }
    uint64_t seed() const { return seed_; }

    uint64_t next_u64() {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform integer in [0, n) without modulo bias (Lemire's method with rejection). n > 0.
    uint64_t below(uint64_t n) {
        if (n <= 1) return 0;
        uint64_t x = next_u64();
        __uint128_t m = static_cast<__uint128_t>(x) * n;
        uint64_t low = static_cast<uint64_t>(m);
        if (low < n) {
            const uint64_t threshold = (0 - n) % n;
            while (low < threshold) {
                x = next_u64();
                m = static_cast<__uint128_t>(x) * n;
                low = static_cast<uint64_t>(m);
            }
        }
        return static_cast<uint64_t>(m >> 64);
    }

    // Uniform integer in [lo, hi], both ends included; lo > hi is read as the swapped range.
    int64_t range(int64_t lo, int64_t hi) {
        if (lo > hi) std::swap(lo, hi);
        return lo + static_cast<int64_t>(below(static_cast<uint64_t>(hi - lo) + 1));
    }

    // Uniform real in [0, 1).
    double unit() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }
    // Uniform real in [0, x).
    double real(double x) { return unit() * x; }

    // Fisher-Yates, from the back: every permutation equally likely.
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            const std::size_t j = static_cast<std::size_t>(below(i));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static uint64_t splitmix(uint64_t& z) {
        uint64_t r = (z += 0x9E3779B97F4A7C15ull);
        r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
        r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
        return r ^ (r >> 31);
    }
    uint64_t s_[4]{};
    uint64_t seed_ = 0;
};

// The app's one generator: seeded from entropy at start-up, from --seed or a test's fixture otherwise.
Rng& rng();
// True while the generator's seed was given (--seed, the test fixture): the game's reseeding from
// entropy then leaves the seeded sequence running, so a seed reproduces a whole session.
bool& rng_seed_fixed();

}  // namespace plat
