/*
 * Turns JSON text into a scene description whose structure has been checked. Parse handles syntax
 * and passes the value to FromJson, which checks the top level and then walks the object trees
 * with CheckObject. Code that builds from the result can therefore read names, component types and
 * vectors without testing their JSON types again.
 */
#include "platform/engine/SceneDescription.h"

#include <stdexcept>

namespace engine {

namespace {

// Recursion extends the location text, so a fault in a child of Main in scene Boot is reported
// under "scene Boot/Main/" plus the child's name.
void CheckObject(const nlohmann::json& o, const std::string& where) {
    if (!o.is_object()) throw std::runtime_error(where + ": an object must be a JSON object");
    if (!o.contains("name") || !o["name"].is_string())
        throw std::runtime_error(where + ": an object needs a \"name\" text");
    const std::string here = where + "/" + o["name"].get<std::string>();
    if (o.contains("components")) {
        if (!o["components"].is_array()) throw std::runtime_error(here + ": \"components\" must be an array");
        for (auto& c : o["components"])
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw std::runtime_error(here + ": every component needs a \"type\" text");
    }
    // The three vectors are optional. The size is tested before the elements are indexed, so a
    // short array ends in the error and not in a read past its end.
    for (const char* vec : {"position", "rotation", "scale"})
        if (o.contains(vec) && (!o[vec].is_array() || o[vec].size() != 3 || !o[vec][0].is_number() ||
                                !o[vec][1].is_number() || !o[vec][2].is_number()))
            throw std::runtime_error(here + ": \"" + vec + "\" must be an array of three numbers");
    if (o.contains("children")) {
        if (!o["children"].is_array()) throw std::runtime_error(here + ": \"children\" must be an array");
        for (auto& c : o["children"]) CheckObject(c, here);
    }
}

}  // namespace

SceneDescription SceneDescription::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("scene: the description must be a JSON object");
    SceneDescription d;
    if (j.contains("name") && j["name"].is_string()) d.name = j["name"].get<std::string>();
    // A name that is not text was skipped above, so it ends in the same error as a missing or
    // empty one.
    if (d.name.empty()) throw std::runtime_error("scene: the description needs a \"name\"");
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) throw std::runtime_error("scene " + d.name + ": \"objects\" must be an array");
        // Without "objects" the default empty array stays, which makes a scene with no objects
        // valid.
        d.objects = j["objects"];
    }
    for (auto& o : d.objects) CheckObject(o, "scene " + d.name);
    return d;
}

SceneDescription SceneDescription::Parse(std::string_view text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number out of range
        // Library exceptions do not derive from std::runtime_error, so they are converted to the
        // type callers are told to expect.
        throw std::runtime_error(std::string("scene: not valid JSON: ") + e.what());
    }
    return FromJson(j);
}

}  // namespace engine
