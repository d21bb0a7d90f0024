// Changing one user in a password file of 100,000 users, whole process from
// start to end: pwforge-passwd -b against htpasswd -b with the same method
// and work factor, in turns within one run, so both see the same machine.
// The time is pwforge-passwd's; the counters hold htpasswd's time and the
// ratio of the two (the target: at most 1.0).
//   build/bench/bench_passwd
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawnp so each child runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Names run from user000000 to user099999, so the changed user050000 sits in the middle of the
// file.
constexpr int kUsers = 100000;

const std::string& fileContent() {
    // Built once and reused by every writeFixture call; each line is 49 bytes, so the text is
    // 4,900,000 bytes.
    static const std::string content = [] {
        std::string text;
        text.reserve(kUsers * 48);
        char line[64];
        for (int i = 0; i < kUsers; ++i) {
            std::snprintf(line, sizeof line, "user%06d:$apr1$abcdefgh$0123456789abcdefghijkl\n", i);
            text += line;
        }
        return text;
    }();
    return content;
}

const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path;
        // without a folder nothing can run, hence the abort.
        std::string pattern = (fs::temp_directory_path() / "bench_passwd.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void writeFixture(const fs::path& path) {
    // Truncating gives each iteration the untouched fixture again, undoing the previous run's
    // change.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << fileContent();
    if (!out)
        std::abort();
}

// Runs `arguments` (program first) with its output discarded; the seconds it took.
double timedRun(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both programs' output and errors go to /dev/null, so terminal writes cost neither of them
    // time.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Timing starts before the spawn and ends after waitpid, so it covers process creation,
    // loading, the work and exit.
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    posix_spawn_file_actions_destroy(&actions);
    // A crash or a nonzero exit aborts the whole run rather than counting a failed change.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return seconds;
}

// One method's flags, the same for both programs.
void changeOneUser(benchmark::State& state, std::vector<std::string> flags) {
    const fs::path ours = scratchFolder() / "ours";
    const fs::path peer = scratchFolder() / "peer";
    auto commandLine = [&](const std::string& program, const fs::path& file) {
        std::vector<std::string> arguments{program};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        // For apr1 this gives {program, "-bm", file, "user050000", "new password"}.
        arguments.insert(arguments.end(), {file.string(), "user050000", "new password"});
        return arguments;
    };
    double oursTotal = 0;
    double peerTotal = 0;
    for (auto _ : state) {
        // Fixtures are rewritten outside the timed part, so each run changes a fresh copy.
        state.PauseTiming();
        writeFixture(ours);
        writeFixture(peer);
        state.ResumeTiming();
        const double oursSeconds = timedRun(commandLine(PWFORGE_PASSWD, ours));
        state.SetIterationTime(oursSeconds);
        oursTotal += oursSeconds;
        state.PauseTiming();
        // htpasswd runs right after, on its own copy, so both programs see the same machine state;
        // its seconds go only to peerTotal.
        peerTotal += timedRun(commandLine("htpasswd", peer));
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["htpasswd_ms"] = peerTotal / runs * 1000;
    state.counters["pwforge_ms"] = oursTotal / runs * 1000;
    // A ratio of totals equals the ratio of means: 0.9 s against 1.0 s over ten runs gives 0.9.
    state.counters["ratio"] = oursTotal / peerTotal;
}

} // namespace

BENCHMARK_CAPTURE(changeOneUser, apr1, std::vector<std::string>{"-bm"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(changeOneUser, sha1, std::vector<std::string>{"-bs"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(changeOneUser, bcrypt_cost5, std::vector<std::string>{"-bB", "-C", "5"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both fixtures share one scratch folder, removed once every benchmark has finished.
    fs::remove_all(scratchFolder());
    return 0;
}
