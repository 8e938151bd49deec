/*
 * Loads a scene in two stages: a backend job obtains the description, then a completion callback
 * given the main thread's executor builds the scene. The stages share a State object that carries
 * either the description or an error text. Failures are logged and end the operation without a
 * scene, so callers find out through scene().
 */
#include "platform/engine/assets/SceneLoadOperation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/assets/AsyncBackend.h"

namespace engine {

// Held by shared_ptr in both the operation and the job, so the job can still write here if the
// operation has been dropped.
struct SceneLoadOperation::State {
    SceneDescription description;
    std::string error;
};

std::shared_ptr<SceneLoadOperation> SceneLoadOperation::Start(SceneManager& scenes, std::string name,
                                                              SceneManager::SceneReader read, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    op->state_ = std::make_shared<State>();
    auto job = std::make_shared<AsyncJob>(
        "scene load " + name, [state = op->state_, read = std::move(read), name](AsyncJob& job) {
            if (!read) {
                state->error = "the scene \"" + name + "\" is neither known nor in a loaded asset bundle";
                return;
            }
            try {
                state->description = read();
            } catch (const std::exception& e) {
                // The error is kept as text so that the completion callback can log it later.
                state->error = e.what();
            }
            job.ReportProgress(0.9f);
        });
    // A weak pointer keeps this callback from extending the operation's life; if the operation is
    // gone, no scene is built.
    std::weak_ptr<SceneLoadOperation> weak = op;
    SceneManager* manager = &scenes;
    AsyncBackend::Start(
        op, job,
        [weak, manager, mode] {
            auto o = weak.lock();
            if (!o) return true;
            Engine& engine = Engine::Current();
            if (!o->state_->error.empty()) {
                engine.log().Error("Failed to load scene " + o->name_ + ": " + o->state_->error);
                return true;
            }
            if (!o->allowSceneActivation) {
                o->SetProgress(0.9f);
                // False means not finished yet. The description stays in State, ready to be built
                // once activation is allowed.
                return false;
            }
            try {
                // The name is stored only after Load returns, so a failed build leaves it empty
                // and scene() gives null.
                o->builtName_ = manager->Load(o->state_->description, mode).name();
            } catch (const std::exception& e) {
                engine.log().Error("Failed to load scene " + o->name_ + ": " + e.what());
            }
            return true;
        },
        Engine::Current().mainThread());
    return op;
}

Scene* SceneLoadOperation::scene() const {
    // Looks the scene up by name on each call instead of keeping a pointer, so a scene unloaded
    // since gives null, not a dangling pointer.
    if (!isDone() || builtName_.empty()) return nullptr;
    for (Scene* s : Engine::Current().scenes().loadedScenes())
        if (s->name() == builtName_) return s;
    return nullptr;
}

}  // namespace engine
