#pragma once
// Scenes described as data (JSON):
//   { "name": "Boot",
//     "objects": [ { "name": "Main", "active": true,
//                    "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//                    "components": [ { "type": "AppMainManager", "enabled": true, "fields": { ... } } ],
//                    "children": [ ... ] } ] }
// Component types come from the ComponentRegistry; an unknown type is an error naming it.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct SceneDescription {
    std::string name;
    nlohmann::json objects = nlohmann::json::array();

    // Throws std::runtime_error with a message naming the fault.
    static SceneDescription FromJson(const nlohmann::json& j);
    static SceneDescription Parse(std::string_view text);
};

}  // namespace engine
