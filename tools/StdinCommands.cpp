/*
 * Passes standard input lines from a blocking reader thread to the engine's thread through a
 * shared, locked queue; Update empties it and Apply acts on each line.
 */
#include "tools/StdinCommands.h"

#include <iostream>
#include <thread>

#include "platform/engine/Engine.h"

namespace corvane::tools {

std::shared_ptr<StdinCommands::Queue> StdinCommands::queue_;

void StdinCommands::StartReader() {
    // A second call finds the queue and starts no second reader.
    if (queue_) return;
    queue_ = std::make_shared<Queue>();
    // The thread may outlive the engine (it blocks on a read); it only touches the queue it shares.
    std::thread([q = queue_] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard<std::mutex> lock(q->mutex);
            q->lines.push_back(line);
        }
    }).detach();
}

void StdinCommands::Update() {
    if (!queue_) return;
    std::deque<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(queue_->mutex);
        // Swapping keeps the lock short: commands run after it is released, in the order they were
        // read.
        lines.swap(queue_->lines);
    }
    for (auto& l : lines) Apply(l);
}

void StdinCommands::Apply(const std::string& raw) {
    auto& e = engine::Engine::Current();
    // Trims spaces and a Windows line end, so " pause \r" becomes "pause"; blank lines are
    // ignored.
    std::string c = raw;
    while (!c.empty() && (c.back() == '\r' || c.back() == ' ')) c.pop_back();
    while (!c.empty() && c.front() == ' ') c.erase(c.begin());
    if (c.empty()) return;
    if (c == "pause")
        e.SendPause(true);
    else if (c == "resume")
        e.SendPause(false);
    else if (c == "focus")
        e.SendFocus(true);
    else if (c == "blur")
        e.SendFocus(false);
    else if (c == "quit")
        e.Quit();
    else
        e.log().Warning("unknown command on standard input: \"" + c + "\" (use pause, resume, focus, blur or quit)");
}

}  // namespace corvane::tools
