#pragma once
// What the host does before the first scene runs: hand the host settings to every
// subsystem, make the host's components known by name, and pick the first scene (the
// package's own, or the built-in bootstrap with its consent panel).
#include <optional>
#include <string>

#include "platform/config/HostSettings.h"
#include "platform/engine/SceneDescription.h"

namespace engine {
class Application;
}

namespace corvane {

// Secrets, services, ads and publisher settings. Throws std::runtime_error naming a bad value.
void ApplyHostSettings(const config::HostSettings& settings);
// Every component type the host's scenes may name (UI elements and the bootstrap's parts).
void RegisterHostComponents();
// The bootstrap object and "Canvas/CommonUIParents/PrivacysUI" with its accept and decline buttons.
engine::SceneDescription DefaultFirstScene();
// The first scene the package holds ("assets/first_scene.json" in the package zip, or
// "first_scene.json" in a package folder); nothing when it holds none. Throws naming the
// package when the scene is there but cannot be read.
std::optional<engine::SceneDescription> PackageFirstScene(const engine::Application& app);

inline constexpr const char* kPackageFirstSceneEntry = "assets/first_scene.json";

}  // namespace corvane
