/*
 * Forks and execs the binary with its stdout on a pipe, then follows it from the parent. ReadSome
 * is the only reader of that pipe and appends to out_, which WaitForLine scans and Wait keeps
 * draining. Reap is the only place that collects the child; it sets exited_ once, so Kill, Wait
 * and the destructor can follow each other in any order without waiting on or signalling a pid
 * that is already gone.
 */
#include "tests/update/integration/CorvaneProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

std::string CorvaneProcess::Binary() {
    const char* path = std::getenv("CORVANE_BINARY");
    return path ? path : "";
}

CorvaneProcess::CorvaneProcess(const std::vector<std::string>& args, const std::string& stderrPath,
                               long fileSizeLimit) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const std::string binary = Binary();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        // O_APPEND lets several runs share one stderr file, each adding to the end.
        int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        if (fileSizeLimit > 0) {
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(binary.c_str(), argv.data());
        // Reached only when execv failed; Wait then reports 127.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read would never see the end of the
    // child's output.
    close(fds[1]);
    outFd_ = fds[0];
}

CorvaneProcess::~CorvaneProcess() {
    if (!exited_) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
    if (outFd_ >= 0) close(outFd_);
}

bool CorvaneProcess::ReadSome(std::chrono::milliseconds timeout) {
    if (outFd_ < 0) return false;
    pollfd p{outFd_, POLLIN, 0};
    // True means that stdout is still open, not that bytes arrived: a timeout also lands here.
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(outFd_, buffer, sizeof buffer);
    if (n <= 0) {
        close(outFd_);
        outFd_ = -1;
        return false;
    }
    out_.append(buffer, static_cast<size_t>(n));
    return true;
}

bool CorvaneProcess::WaitForLine(const std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // scanned_ outlives the call, so each line is looked at once and the next call goes on
        // behind the last match. With "a\nb\n", finding "a" leaves scanned_ at 2. An unfinished
        // last line stays unscanned until its newline comes.
        for (size_t end; (end = out_.find('\n', scanned_)) != std::string::npos;) {
            const bool match = out_.compare(scanned_, end - scanned_, line) == 0;
            scanned_ = end + 1;
            if (match) return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (!ReadSome(std::min(left, std::chrono::milliseconds(50))) && out_.find('\n', scanned_) == std::string::npos)
            return false;
    }
}

bool CorvaneProcess::Reap(bool block) {
    if (exited_) return true;
    rusage usage{};
    if (wait4(pid_, &status_, block ? 0 : WNOHANG, &usage) == pid_) {
        exited_ = true;
        peakRssKib_ = usage.ru_maxrss;
    }
    return exited_;
}

bool CorvaneProcess::Kill() {
    // Collecting first tells a child that ended by itself from one that is still running, and
    // keeps its own exit status.
    const bool running = !Reap(false);
    if (running) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
    return running;
}

int CorvaneProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() > deadline) {
            Kill();
            return -1;
        }
        // Reading while waiting keeps the child from blocking on a full pipe. Once stdout is
        // closed ReadSome returns at once, so the sleep stops this loop from spinning.
        if (!ReadSome(std::chrono::milliseconds(20))) usleep(2000);
    }
    while (ReadSome(std::chrono::milliseconds(0)) && outFd_ >= 0) {
        // ReadSome is true on an empty pipe too, so this poll is what ends the draining when
        // nothing is left but the pipe is still open.
        pollfd p{outFd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) break;
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    return -1;
}

}  // namespace testing_support
