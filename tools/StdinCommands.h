#pragma once
// Life-cycle commands for a headless host, one per line on standard input:
//   pause | resume | focus | blur | quit
// A reader thread collects the lines; a component applies them on the main thread at its
// next Update, as the phone's events would arrive between frames.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Component.h"

namespace corvane::tools {

class StdinCommands : public engine::Component {
public:
    // Starts the reader thread (once per process).
    static void StartReader();
    void Update() override;

    // Applies one command; unknown ones are logged as a warning. Public for tests.
    static void Apply(const std::string& command);

private:
    struct Queue {
        std::mutex mutex;
        std::deque<std::string> lines;
    };
    static std::shared_ptr<Queue> queue_;
};

}  // namespace corvane::tools
