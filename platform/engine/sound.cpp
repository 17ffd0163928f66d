/*
 * Keeps a table of named sample buffers and starts them on mixer channels, or, with no device
 * open, works out from the frame counter how long each would last. Definitions may come before or
 * after audio_init, because both make the mixer's chunk once a device is open. Each request goes
 * into the log in either mode. synth stands apart: it turns tone descriptions into samples that
 * sound_define can take.
 */
#include "platform/engine/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/engine.h"
#include "platform/random.h"

namespace plat {
namespace {

struct Sound {
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;
    std::vector<int> channels;      // channels it was started on (real device)
    uint64_t playing_until = 0;     // frame (recording sink)
};

bool g_real = false;
std::map<std::string, Sound>& sounds() {
    static std::map<std::string, Sound> m;
    return m;
}
std::vector<SoundEvent>& log_() {
    static std::vector<SoundEvent> l;
    return l;
}

// The chunk borrows the memory of samples and copies nothing, so samples must not be changed or
// resized while a chunk exists.
void make_chunk(Sound& s) {
    if (!g_real || s.chunk || s.samples.empty()) return;
    s.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.samples.data()),
                                static_cast<Uint32>(s.samples.size() * sizeof(int16_t)));
}

}  // namespace

bool audio_init(bool real_device) {
    // Cleared first, so a failed start leaves requests being recorded.
    g_real = false;
    if (!real_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 1, 1024) != 0) return false;
    Mix_AllocateChannels(24);
    // Set before the loop, since make_chunk does nothing while it is false; the loop serves sounds
    // defined before the device opened.
    g_real = true;
    for (auto& kv : sounds()) make_chunk(kv.second);
    return true;
}

void audio_shutdown() {
    if (g_real) {
        // Channels stop before the chunks they read are freed. The samples stay, so a later
        // audio_init can build the chunks again.
        Mix_HaltChannel(-1);
        for (auto& kv : sounds()) {
            if (kv.second.chunk) Mix_FreeChunk(kv.second.chunk);
            kv.second.chunk = nullptr;
        }
        Mix_CloseAudio();
    }
    g_real = false;
}

void audio_pause(bool paused) {
    if (!g_real) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void sound_define(const std::string& name, const std::vector<int16_t>& samples) {
    Sound& s = sounds()[name];
    // Freed before samples is replaced, as the old chunk points into that buffer.
    if (s.chunk) Mix_FreeChunk(s.chunk);
    s.chunk = nullptr;
    s.samples = samples;
    make_chunk(s);
}

bool sound_defined(const std::string& name) { return sounds().count(name) != 0; }

void sound_play(const std::string& name) {
    auto it = sounds().find(name);
    // Logged before the lookup result is checked, so names never defined appear too.
    log_().push_back(SoundEvent{engine().frame(), name});
    if (it == sounds().end()) return;
    Sound& s = it->second;
    // Length at 60 frames a second, rounded up: 4410 samples give 6 frames, 4411 give 7. An empty
    // sound still counts as playing for one frame.
    const uint64_t frames = static_cast<uint64_t>(std::ceil(s.samples.size() * 60.0 / kSampleRate));
    s.playing_until = engine().frame() + std::max<uint64_t>(frames, 1);
    if (g_real && s.chunk) {
        const int ch = Mix_PlayChannel(-1, s.chunk, 0);
        // With every channel busy the mixer returns -1, and the sound is logged but not heard.
        if (ch >= 0) s.channels.push_back(ch);
    }
}

bool sound_playing(const std::string& name) {
    auto it = sounds().find(name);
    if (it == sounds().end()) return false;
    Sound& s = it->second;
    if (!g_real) return engine().frame() < s.playing_until;
    // A channel may since have been reused for another sound: check what it plays.
    s.channels.erase(std::remove_if(s.channels.begin(), s.channels.end(),
                                    [&](int ch) { return !Mix_Playing(ch) || Mix_GetChunk(ch) != s.chunk; }),
                     s.channels.end());
    return !s.channels.empty();
}

void sound_stop_all() {
    if (g_real) Mix_HaltChannel(-1);
    for (auto& kv : sounds()) {
        kv.second.channels.clear();
        kv.second.playing_until = 0;
    }
}

const std::vector<SoundEvent>& sound_log() { return log_(); }
void sound_log_clear() { log_().clear(); }

std::vector<int16_t> synth(const std::vector<Tone>& tones) {
    double total = 0;
    for (const Tone& t : tones) total = std::max(total, t.start + t.seconds);
    // The extra sample means an empty tone list yields one silent sample.
    std::vector<double> mix(static_cast<size_t>(total * kSampleRate) + 1, 0.0);
    // One generator runs through the tones in order and is drawn from even at noise 0, so changing
    // one tone's length shifts the noise of later ones.
    Rng noise(12345);
    for (const Tone& t : tones) {
        const size_t begin = static_cast<size_t>(t.start * kSampleRate);
        const size_t n = static_cast<size_t>(t.seconds * kSampleRate);
        double phase = 0;
        for (size_t i = 0; i < n && begin + i < mix.size(); ++i) {
            const double time = static_cast<double>(i) / kSampleRate;
            const double f = t.freq_end > 0 ? t.freq + (t.freq_end - t.freq) * time / t.seconds : t.freq;
            // Phase is summed step by step so a glide bends smoothly: 440 to 880 Hz passes 660
            // halfway.
            phase += 2 * 3.14159265358979323846 * f / kSampleRate;
            double v = std::sin(phase) * (1 - t.harmonics) +
                       t.harmonics * (0.6 * std::sin(2 * phase) + 0.4 * std::sin(3 * phase));
            v = v * (1 - t.noise) + t.noise * (noise.unit() * 2 - 1);
            // Decay runs from the tone's start, alongside the attack; the 1e-4 floors prevent
            // division by zero.
            const double env = std::min(1.0, time / std::max(t.attack, 1e-4)) * std::exp(-time / std::max(t.decay, 1e-4));
            // A short fade at the very end avoids a click.
            const double tail = std::min(1.0, (t.seconds - time) / 0.004);
            mix[begin + i] += v * env * tail * t.volume;
        }
    }
    // Overlapping tones add up, so 0.5 + 0.7 is clamped to 1 and stored as 32000, within the
    // 16-bit range.
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000));
    return out;
}

}  // namespace plat
