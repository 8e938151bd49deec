/*
 * Computes a content size from cell counts, cell sizes and gaps, and applies it only when
 * ReferesAutoSize is called. SetXY and ReadFields just store the inputs, so a caller changes the
 * counts first and then asks for the resize.
 */
#include "ui/PageViewAutoSize.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/text/Format.h"

void PageViewAutoSize::OnEnable() {
    if (!rect) rect = GetComponent<engine::ui::ScrollRect>();
}

void PageViewAutoSize::SetXY(int x, int y) {
    accountx = x;
    accouny = y;
}

void PageViewAutoSize::ReferesAutoSize() {
    // There is one gap fewer than there are cells: 3 columns of 170 with offsetX 10 give 10 x 2 +
    // 510 = 530.
    const float width = offsetX * static_cast<float>(accountx - 1) + static_cast<float>(accountx * dewidth);
    const float height = offsetY * static_cast<float>(accouny - 1) + static_cast<float>(accouny * deHeight);
    if (content) content->SetSize({width, height});
    engine::Engine::Current().log().Message(engine::text::Format("tempWidth{0}", width));
}

void PageViewAutoSize::ReadFields(const engine::ComponentFields& f) {
    if (auto c = f.ComponentOf<engine::ui::RectTransform>("content")) content = c;
    accountx = f.Get<int>("accountx", accountx);
    accouny = f.Get<int>("accouny", accouny);
    dewidth = f.Get<int>("dewidth", dewidth);
    deHeight = f.Get<int>("deHeight", deHeight);
    offsetX = f.Get<float>("offsetX", offsetX);
    offsetY = f.Get<float>("offsetY", offsetY);
}
