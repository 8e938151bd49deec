#pragma once
// The content's shaders: scene data names them (field "shaders", a list of names) and they can
// be found by name (Shader::Find) from the moment the scene is built until this component is
// destroyed.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine::ui {

class ShaderLibrary : public Component {
public:
    // Provides each named shader now.
    void SetShaders(std::vector<std::string> names);
    const std::vector<std::string>& shaders() const { return shaders_; }

    void ReadFields(const ComponentFields& fields) override;
    void OnDestroy() override;

private:
    std::vector<std::string> shaders_;
};

}  // namespace engine::ui
