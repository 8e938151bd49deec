#pragma once
// A child process with its standard input and output (and error) on pipes, for tests that
// drive a real program the way a user at a terminal would: read its output up to a line,
// type commands, close the input, wait for the exit code. The child leads a process group of
// its own.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    // args[0] is the program's path.
    explicit ChildProcess(const std::vector<std::string>& args);
    // The corvane binary under test: $CORVANE_BINARY, else "corvane".
    static std::string CorvaneBinary();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Reads lines into the transcript until one contains `text`; false at the end of output.
    bool ReadUntil(const std::string& text);
    // The same, but after `timeoutSeconds` the child and everything it started are killed
    // (the output then ends): false.
    bool ReadUntil(const std::string& text, double timeoutSeconds);
    // Reads to the end of output.
    void ReadToEnd();
    bool Send(const std::string& text);
    // Sends a signal to the child itself (not to what it started).
    void Signal(int signal);
    void CloseInput();
    // Waits for the end: the exit code, or -1 when it did not exit normally.
    int Wait();
    // SIGKILL now; true when the child was still running at that moment. Wait reaps it.
    bool Kill();
    pid_t pid() const { return pid_; }

    std::string transcript;

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    FILE* fromChild_ = nullptr;
};

}  // namespace testing_support
