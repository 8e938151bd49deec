#pragma once
// One entry of a drop-down list: its text and, optionally, the name of its image's sprite.
#include <string>

namespace engine::ui {

struct DropdownOption {
    std::string text;
    std::string image;
    bool operator==(const DropdownOption&) const = default;
};

}  // namespace engine::ui
