#pragma once
// An image element: a sprite drawn over its rectangle, whole (Simple) or in part (Filled,
// from one edge by fillAmount).
#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    // The sprite asset's name; empty draws a plain quad in the image's colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // 0: fill from the left (bottom); 1: from the right (top).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    // 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // sprite, type ("Simple"/"Filled"), fillMethod ("Horizontal"/"Vertical"), fillOrigin,
    // fillAmount, plus the graphic's fields.
    void ReadFields(const ComponentFields& fields) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
};

}  // namespace engine::ui
