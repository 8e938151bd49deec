/*
 * Reads the market panel's notice object from scene data.
 */
#include "ui/panels/ShiChang.h"

#include "platform/engine/ComponentFields.h"

void ShiChang::ReadFields(const engine::ComponentFields& f) {
    if (auto o = f.Object("ggAlyeMsg")) ggAlyeMsg = o;
}
