/*
 * Turns a spinner by speed times frame time, so its pace does not depend on the frame rate.
 */
#include "app/update/RoationTrans2.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

void RoationTrans2::Turn(engine::Component& c, float speed) {
    c.transform().localEulerAngles.z -= speed * static_cast<float>(engine::Engine::Current().time().deltaTime());
}

void RoationTrans2::Update() { Turn(*this, rationSpeed); }
