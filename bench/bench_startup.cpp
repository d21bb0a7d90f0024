// Whole-process start-up: from starting a program to its first window being
// mapped on the X server, and the process's peak memory at that moment, for
// Pwforge and for the yardstick: a minimal Qt program that shows the same
// controls in a window of the same size.
// Run under an X server, e.g.: xvfb-run -a build/bench/bench_startup
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Start {
    double seconds = 0;
    double peakKiB = 0;
};

double peakMemoryKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6));
    return 0;
}

// One connection for the whole run: an X server may reset itself whenever its
// last client leaves.
xcb_connection_t* watchRootWindow() {
    static xcb_connection_t* connection = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            std::abort();
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        return c;
    }();
    return connection;
}

// Starts `program` and waits until one of its top-level windows is mapped.
Start measure(const std::string& program) {
    xcb_connection_t* connection = watchRootWindow();
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection))
        std::free(stale);

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        std::abort();

    Start start;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped)
            break;
    }
    start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    start.peakKiB = peakMemoryKiB(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return start;
}

// A program folder as a user has it after the first start: the program, its
// hash library, the language files and the manifest, so no restart happens.
std::string preparedProgramFolder() {
    static const fs::path folder = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("pwforge-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        const fs::path source = PWFORGE_PROGRAM_DIR;
        for (const char* name : {"pwforge", "libpwforge.so"})
            fs::copy_file(source / name, dir / name, fs::copy_options::overwrite_existing);
        if (fs::exists(source / "Language"))
            fs::copy(source / "Language", dir / "Language",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(dir / "pwforge.exe.manifest") << "present\r\n";
        return dir;
    }();
    return (folder / "pwforge").string();
}

struct Contender {
    std::string counterName;
    std::string program;
    std::vector<double> seconds;
    std::vector<double> peakKiB;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The programs start in turn within every iteration, so that the machine's
// drifting load falls on all of them alike. The iteration time is Pwforge's;
// the counters give each program's median start-up and peak memory and
// Pwforge's ratios to the yardstick (budget: 1.10 each).
void BM_StartUp(benchmark::State& state) {
    std::vector<Contender> contenders = {
        {"same_controls", MINIMAL_WINDOW_PROGRAM, {}, {}},
        {"pwforge", preparedProgramFolder(), {}, {}},
    };
    for (auto _ : state) {
        for (Contender& contender : contenders) {
            const Start start = measure(contender.program);
            contender.seconds.push_back(start.seconds);
            contender.peakKiB.push_back(start.peakKiB);
        }
        state.SetIterationTime(contenders.back().seconds.back());
    }
    for (const Contender& contender : contenders) {
        state.counters[contender.counterName + "_ms"] = median(contender.seconds) * 1000;
        state.counters[contender.counterName + "_KiB"] = median(contender.peakKiB);
    }
    const Contender& yardstick = contenders.front();
    const Contender& pwforge = contenders.back();
    state.counters["time_ratio"] = median(pwforge.seconds) / median(yardstick.seconds);
    state.counters["memory_ratio"] = median(pwforge.peakKiB) / median(yardstick.peakKiB);
}

} // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
