// Log lines per second into a file that is flushed after every line: our log system (file
// output only, the Release mask) beside spdlog's basic file sink told to flush on every line.
// Both write a time-stamped, levelled line with one formatted number of about the same length.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "log/LogSystem.h"
#include "platform/engine/Engine.h"

namespace {

using com::Log::plugin::Log_Flag;
using com::Log::plugin::LogSystem;

// A scratch folder for the run, removed at the end.
class BenchDir {
public:
    BenchDir() : path_(std::filesystem::temp_directory_path() / ("corvane-log-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

void BM_LogSystemFileFlushEveryLine(benchmark::State& state) {
    BenchDir dir;
    engine::EngineOptions options;  // the real clock: real time stamps
    options.profile.persistentDataPath = dir.str();
    engine::Engine eng(options);
    LogSystem::Reset();
    LogSystem::flag = Log_Flag::Release;
    int64_t i = 0;
    for (auto _ : state) LogSystem::InfoT("Bench", "line {0} of the log file benchmark", ++i);
    if (!LogSystem::streamWriter) state.SkipWithError("the log file did not open");
    state.SetItemsProcessed(state.iterations());
    LogSystem::Reset();
}

void BM_SpdlogBasicFileFlushEveryLine(benchmark::State& state) {
    BenchDir dir;
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(dir.str() + "/spdlog.txt");
    spdlog::logger logger("Bench", sink);
    logger.set_pattern("[%Y-%m-%d %H:%M:%S:%f][%n][%l]:%v");
    logger.flush_on(spdlog::level::trace);
    int64_t i = 0;
    for (auto _ : state) logger.info("line {} of the log file benchmark", ++i);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_LogSystemFileFlushEveryLine);
BENCHMARK(BM_SpdlogBasicFileFlushEveryLine);
