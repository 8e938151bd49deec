/*
 * Replaces the authored words at most once: the first enable uses up the only try, even if the
 * key, text element or parseText is missing then.
 */
#include "ui/LocalizeTextMgr.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/Text.h"

void LocalizeTextMgr::OnEnable() {
    if (done_) return;
    done_ = true;
    auto text = GetComponent<engine::ui::Text>();
    if (UIKey.empty() || !text || !parseText) return;
    if (auto words = parseText(UIKey)) text->SetText(*words);
}

void LocalizeTextMgr::ReadFields(const engine::ComponentFields& f) { UIKey = f.Get<std::string>("UIKey", UIKey); }
