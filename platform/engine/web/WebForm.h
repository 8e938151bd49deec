#pragma once
// Fields of a form post, kept in the order they were added (names may repeat).
#include <string>
#include <utility>

#include "platform/engine/web/WebResponse.h"

namespace engine::web {

class WebForm {
public:
    void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    const NameValueList& fields() const { return fields_; }
    size_t count() const { return fields_.size(); }

private:
    NameValueList fields_;
};

}  // namespace engine::web
