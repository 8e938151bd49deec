/*
 * Starts a program with its input and output joined to the parent by two pipes and collects what
 * it prints in a transcript. Reading blocks line by line until a wanted text or the end of output.
 * The timed variant adds a thread that kills the child's process group, which ends the blocked
 * read. pid_ is positive only while there is a child left to reap, and the other methods test it
 * before signalling or waiting.
 */
#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    // If the child kept its copy of the write end, it would never see the end of its own input
    // after CloseInput.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id as well, so the watchdog can kill the negated
    // pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, or reading would never reach the end of output.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = fdopen(out[0], "r");
}

ChildProcess::~ChildProcess() {
    CloseInput();
    if (fromChild_) fclose(fromChild_);
    if (pid_ > 0) Wait();
}

bool ChildProcess::ReadUntil(const std::string& text) {
    char line[4096];
    while (fromChild_ && fgets(line, sizeof line, fromChild_)) {
        transcript += line;
        // An empty text never matches, so ReadToEnd uses it to read everything.
        if (!text.empty() && std::string(line).find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ChildProcess::CorvaneBinary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

bool ChildProcess::ReadUntil(const std::string& text, double timeoutSeconds) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    const pid_t group = pid_;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers a read that finishes before the wait begins.
        if (!cv.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return done; }) && group > 0)
            kill(-group, SIGKILL);
    });
    const bool found = ReadUntil(text);
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_one();
    watchdog.join();
    return found;
}

void ChildProcess::ReadToEnd() { ReadUntil(""); }

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

bool ChildProcess::Send(const std::string& text) {
    return toChild_ >= 0 && write(toChild_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void ChildProcess::CloseInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once reaped, the pid may be reused by the system, so it must not be signalled again.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::Kill() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG the result is 0 while the child runs. A child reaped here leaves no exit code,
    // so a later Wait returns -1.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;  // it had ended already
        return false;
    }
    return kill(pid_, SIGKILL) == 0;
}

}  // namespace testing_support
