// The settings file at the sizes it can reach: what a read of one key, an option tick (one key
// written) and a casino visit (the reads and writes of a table's opening and leaving) cost with a
// small Bug.ini and with one of 50 MB, grown (many well-formed keys) or damaged (lines of bytes that
// are no text). Background writes are on, as in the app; the file was read once before, as start-up
// does. Run by hand: build/bench/bench_settings_file
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini.h"
#include "platform/storage.h"
#include "shell/rules/settings.h"

namespace {

enum class FileKind { small, grown, damaged };

// Few iterations: every benchmark makes its 50 MB file anew. BACCARAT_BENCH_ITERATIONS sets them
// (1 times the first use after start-up alone).
const int kIterations = [] {
    const char* n = std::getenv("BACCARAT_BENCH_ITERATIONS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 5;
}();

std::string file_text(FileKind kind) {
    std::string text = "[Settings]\nSound=1\nOpt_Bonfires=1\n[Balance]\nNormal=46384\n";
    constexpr size_t kSize = 50u << 20;
    if (kind == FileKind::grown) {
        text += "[Grown]\n";
        for (long i = 0; text.size() < kSize; ++i) text += "Key" + std::to_string(i) + "=1234567.5\n";
    } else if (kind == FileKind::damaged) {
        const std::string junk(200, '\x01');
        while (text.size() < kSize) text += junk + "\n";
    }
    return text;
}

// A storage folder of its own holding a Bug.ini of the kind, for the benchmark's length.
class Folder {
public:
    explicit Folder(FileKind kind) {
        char tmpl[] = "/tmp/baccarat_bench_ini_XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        std::ofstream(dir_ + "/" + shell::kSettingsFile, std::ios::binary) << file_text(kind);
        plat::set_storage_dir(dir_);
        plat::set_background_writes(true);
        // Start-up reads the file once before any of the uses timed here.
        shell::load_startup();
    }
    ~Folder() {
        plat::set_background_writes(false);
        plat::set_storage_dir(".");
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
};

void BM_ReadOneKey(benchmark::State& state) {
    Folder folder(static_cast<FileKind>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(shell::load_setting(shell::key::Sound));
}
BENCHMARK(BM_ReadOneKey)->Arg(0)->Arg(1)->Arg(2)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

void BM_OptionTick(benchmark::State& state) {
    Folder folder(static_cast<FileKind>(state.range(0)));
    double v = 0;
    for (auto _ : state) {
        v = 1 - v;
        benchmark::DoNotOptimize(shell::save_setting(shell::key::Sound, v));
        benchmark::DoNotOptimize(shell::load_setting(shell::key::Sound));
    }
    plat::drain_writes();
}
BENCHMARK(BM_OptionTick)->Arg(0)->Arg(1)->Arg(2)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

// A table's opening reads the start-up and menu keys and the balance; its leaving writes the balance.
void BM_CasinoVisit(benchmark::State& state) {
    Folder folder(static_cast<FileKind>(state.range(0)));
    double balance = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell::load_startup());
        benchmark::DoNotOptimize(shell::load_start_menu());
        {
            plat::IniFile ini;
            ini.open(shell::kSettingsFile);
            balance = ini.read_real("Balance", "Normal", 0) + 1;
        }
        plat::IniFile ini;
        ini.open(shell::kSettingsFile);
        ini.write_real("Balance", "Normal", balance);
        ini.close();
    }
    plat::drain_writes();
}
BENCHMARK(BM_CasinoVisit)->Arg(0)->Arg(1)->Arg(2)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

}  // namespace
