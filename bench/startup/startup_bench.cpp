// startup_bench.cpp — the start-up figures as Google Benchmark benchmarks, so that their medians
// are Google Benchmark's own aggregates (--benchmark_repetitions,
// --benchmark_report_aggregates_only). Every iteration is one fresh process started by a probe;
// what the probe measured is the iteration's time (manual time) and its counters.
//
//   startup_bench [--probe=STARTUP_PROBE --shim=SHIM --program=NAME=PATH...]
//                 [--first-set=FIRST_SET_PROBE] [Google Benchmark flags]
//
//   BM_Startup/NAME   exec to first frame of PATH (startup_probe with the first-frame shim);
//                     counters cpu_ms (the CPU time the program used), pss_kib and
//                     private_dirty_kib (memory at the first frame), max_rss_kib (peak)
//   BM_FirstSet       the first SET of a fresh process (first_set_probe); counter second_set_ms
//
// The platform (QT_QPA_PLATFORM, DISPLAY) comes from the environment. Each program runs once
// unmeasured before the benchmarks; --benchmark_enable_random_interleaving=true runs the
// repetitions of the programs in turn rather than one program after another.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs a command and returns its standard output's first line, or "" when it failed.
std::string FirstLineOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  if (!read || status != 0) return "";
  return line;
}

// The numbers of a line "key=value key=value ...".
std::map<std::string, double> Fields(const std::string& line) {
  std::map<std::string, double> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t equals = line.find('=', at);
    if (equals == std::string::npos) break;
    const std::size_t start = line.find_first_not_of(" \t", at);
    char* end = nullptr;
    const double value = std::strtod(line.c_str() + equals + 1, &end);
    fields[line.substr(start, equals - start)] = value;
    at = static_cast<std::size_t>(end - line.c_str());
  }
  return fields;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// One measured process per iteration: the probe's time in milliseconds becomes the iteration's
// time, the other fields its counters.
void RunProbe(benchmark::State& state, const std::string& command, const char* timeField,
              const std::vector<const char*>& counters) {
  for (auto _ : state) {
    const std::string line = FirstLineOf(command);
    const auto fields = Fields(line);
    if (!fields.count(timeField)) {
      state.SkipWithError(("no measurement from: " + command).c_str());
      break;
    }
    state.SetIterationTime(fields.at(timeField) / 1e3);
    for (const char* counter : counters)
      if (fields.count(counter)) state.counters[counter] = fields.at(counter);
  }
}

std::string ValueOf(const char* argument, const char* flag) {
  const std::size_t length = std::strlen(flag);
  return std::strncmp(argument, flag, length) == 0 ? std::string(argument + length) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string probe, shim, firstSet;
  std::vector<std::pair<std::string, std::string>> programs;
  for (int i = 1; i < argc; ++i) {
    if (auto v = ValueOf(argv[i], "--probe="); !v.empty()) {
      probe = v;
    } else if (auto v = ValueOf(argv[i], "--shim="); !v.empty()) {
      shim = v;
    } else if (auto v = ValueOf(argv[i], "--first-set="); !v.empty()) {
      firstSet = v;
    } else if (auto v = ValueOf(argv[i], "--program=");
               !v.empty() && v.find('=') != std::string::npos) {
      programs.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
    } else {
      std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
      return 2;
    }
  }
  if ((programs.empty() && firstSet.empty()) ||
      (!programs.empty() && (probe.empty() || shim.empty()))) {
    std::fprintf(stderr,
                 "usage: %s [--probe=PATH --shim=PATH --program=NAME=PATH...] "
                 "[--first-set=PATH]\n",
                 argv[0]);
    return 2;
  }

  for (const auto& [name, path] : programs) {
    const std::string command = Quoted(probe) + " " + Quoted(shim) + " " + Quoted(path);
    FirstLineOf(command);  // unmeasured: the first run fills the page cache
    benchmark::RegisterBenchmark(("BM_Startup/" + name).c_str(),
                                 [command](benchmark::State& state) {
                                   RunProbe(
                                       state, command, "first_frame_ms",
                                       {"cpu_ms", "pss_kib", "private_dirty_kib", "max_rss_kib"});
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  if (!firstSet.empty()) {
    const std::string command = Quoted(firstSet);
    benchmark::RegisterBenchmark("BM_FirstSet",
                                 [command](benchmark::State& state) {
                                   RunProbe(state, command, "first_set_ms", {"second_set_ms"});
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
