#pragma once
// Sizes a grid's scroll content to its cells: accountx columns and accouny rows of
// dewidth x deHeight cells with offsetX / offsetY between them. ReferesAutoSize applies it
// and logs "tempWidth" followed by the width.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

class PageViewAutoSize : public engine::Component {
public:
    std::shared_ptr<engine::ui::RectTransform> content;
    int accountx = 1;
    int accouny = 1;
    int dewidth = 170;
    int deHeight = 170;
    float offsetX = 0;
    float offsetY = 0;
    std::shared_ptr<engine::ui::ScrollRect> rect;  // found when first enabled

    void SetXY(int x, int y);
    void ReferesAutoSize();

    void OnEnable() override;
    // content (object path), accountx, accouny, dewidth, deHeight, offsetX, offsetY
    void ReadFields(const engine::ComponentFields& fields) override;
};
