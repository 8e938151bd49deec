#pragma once
// A text element that asks the scripts for its words: when first enabled, with a non-empty
// UIKey and a text element on the object, it calls the script function DictManager.ParseText
// with the key and shows the first value returned (as text). Without a key, a text element,
// the function or a value, the text stays as authored.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"

class LocalizeTextMgr : public engine::Component {
public:
    std::string UIKey;

    // The call of DictManager.ParseText through the script bridge (set by the application
    // host): the first value returned as text, or nothing when the function is missing or
    // returns no value.
    using TextSource = std::function<std::optional<std::string>(const std::string& key)>;
    static inline TextSource parseText;

    void OnEnable() override;
    // UIKey
    void ReadFields(const engine::ComponentFields& fields) override;

private:
    bool done_ = false;
};
