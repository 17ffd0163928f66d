#include "shell/sounds.h"

#include "platform/engine/sound.h"

namespace shell {

void define_sounds() {
    using plat::Tone;
    auto def = [](const char* name, std::vector<Tone> tones) { plat::sound_define(name, plat::synth(tones)); };
    // A short woody tick.
    def(snd::click, {{1800, 900, 0.05, 0.35, 0.001, 0.012, 0.25, 0.2}});
    // Two clay chips touching.
    def(snd::chip, {{3200, 2600, 0.06, 0.3, 0.001, 0.015, 0.35, 0.4}, {2500, 2100, 0.05, 0.25, 0.001, 0.012, 0.3, 0.4, 0.03}});
    // A soft falling tone.
    def(snd::lost, {{440, 220, 0.45, 0.35, 0.01, 0.2, 0, 0.3}, {330, 165, 0.4, 0.25, 0.01, 0.2, 0, 0.3, 0.12}});
    // A card sliding on felt: filtered noise swish.
    def(snd::card, {{900, 500, 0.12, 0.3, 0.01, 0.05, 0.85, 0}});
    // Riffle: a burst of short clicks.
    {
        std::vector<Tone> riffle;
        for (int i = 0; i < 14; ++i) riffle.push_back({1400.0 + 40 * i, 1100, 0.025, 0.22, 0.001, 0.01, 0.7, 0, i * 0.035});
        def(snd::shuffle, riffle);
    }
    // A bright major arpeggio.
    def(snd::won, {{523.25, 0, 0.5, 0.3, 0.005, 0.25, 0, 0.3},
                   {659.25, 0, 0.5, 0.3, 0.005, 0.25, 0, 0.3, 0.1},
                   {783.99, 0, 0.6, 0.3, 0.005, 0.3, 0, 0.3, 0.2},
                   {1046.5, 0, 0.7, 0.3, 0.005, 0.35, 0, 0.3, 0.3}});
    // A warm whoosh and a bell: fire catching.
    def(snd::bonfire, {{300, 700, 0.35, 0.25, 0.05, 0.15, 0.6, 0}, {880, 0, 0.6, 0.25, 0.005, 0.3, 0, 0.5, 0.1}});
    // Two-note chime.
    def(snd::call, {{987.77, 0, 0.3, 0.3, 0.003, 0.15, 0, 0.4}, {1318.5, 0, 0.4, 0.3, 0.003, 0.2, 0, 0.4, 0.12}});
    // A low double beep.
    def(snd::alert, {{392, 0, 0.15, 0.35, 0.005, 0.1, 0, 0.2}, {392, 0, 0.15, 0.35, 0.005, 0.1, 0, 0.2, 0.2}});
    // Coins: a shower of short high pings.
    {
        std::vector<Tone> coins;
        for (int i = 0; i < 8; ++i) coins.push_back({2200.0 + 180 * (i % 3), 0, 0.12, 0.2, 0.001, 0.05, 0.05, 0.5, i * 0.045});
        def(snd::coins, coins);
    }
}

}  // namespace shell
