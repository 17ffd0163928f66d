// Sounds: PCM made in code, played through SDL2_mixer in a window, or recorded (what was asked to
// play, in which frame) when headless. Whether a sound is still playing is known in both.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

constexpr int kSampleRate = 44100;

// Real output needs an audio device; without one (headless, or none found) requests are recorded.
bool audio_init(bool real_device);
void audio_shutdown();
// Holds every playing sound where it is (the app in the background), or lets them go on.
void audio_pause(bool paused);

// Mono 16-bit samples at kSampleRate.
void sound_define(const std::string& name, const std::vector<int16_t>& samples);
bool sound_defined(const std::string& name);
void sound_play(const std::string& name);
bool sound_playing(const std::string& name);
void sound_stop_all();

struct SoundEvent {
    uint64_t frame;
    std::string name;
};
const std::vector<SoundEvent>& sound_log();
void sound_log_clear();

// A small synthesiser for the game's own sounds.
struct Tone {
    double freq = 440;      // Hz at the start
    double freq_end = 0;    // Hz at the end (0: constant)
    double seconds = 0.1;
    double volume = 0.5;    // 0..1
    double attack = 0.005;  // seconds
    double decay = 0.08;    // seconds of exponential fall-off (time constant)
    double noise = 0;       // 0..1 share of white noise
    double harmonics = 0;   // 0..1 share of the octave and twelfth
    double start = 0;       // seconds from the start of the sound
};
std::vector<int16_t> synth(const std::vector<Tone>& tones);

}  // namespace plat
