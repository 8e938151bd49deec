#pragma once
// The real `corvane` binary (CORVANE_BINARY, set by ctest) in a child process: its stdout is
// read line by line through a pipe, its stderr goes to a file; it can be killed with SIGKILL at
// any moment, and started with a file-size limit (as `ulimit -f` sets one).
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class CorvaneProcess {
public:
    // The binary's path, or empty when CORVANE_BINARY is not set.
    static std::string Binary();

    // `fileSizeLimit` in bytes; 0 for none. `stderrPath` receives the child's stderr.
    CorvaneProcess(const std::vector<std::string>& args, const std::string& stderrPath, long fileSizeLimit = 0);
    ~CorvaneProcess();
    CorvaneProcess(const CorvaneProcess&) = delete;
    CorvaneProcess& operator=(const CorvaneProcess&) = delete;

    // Reads stdout until a line equal to `line` arrives (true), or the child closes it or the
    // time is up (false).
    bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout);
    // SIGKILL now; true when the child was still running at that moment.
    bool Kill();
    // Waits for the end: the exit code, or 128 + signal. -1 when `timeout` passed (then killed).
    int Wait(std::chrono::milliseconds timeout);
    // Everything read from stdout so far (Wait reads the rest).
    const std::string& out() const { return out_; }
    // The child's peak resident memory in KiB (the kernel's count, from wait4), once it ended.
    long peakRssKib() const { return peakRssKib_; }

private:
    // Reads what stdout has within `timeout`; false at its end.
    bool ReadSome(std::chrono::milliseconds timeout);
    bool Reap(bool block);

    pid_t pid_ = -1;
    int outFd_ = -1;
    std::string out_;
    size_t scanned_ = 0;
    bool exited_ = false;
    int status_ = 0;
    long peakRssKib_ = 0;
};

}  // namespace testing_support
