/*
 * Drives its own counter, label and target through the counting step of RoationTrans.
 */
#include "app/update/RoationTrans3.h"

#include "app/update/RoationTrans.h"
#include "platform/engine/SceneObject.h"

void RoationTrans3::Update() {
    RoationTrans::Count(*this, rationSpeed, addSpeedTimers, roation_Label.get(), "正在进入修仙界.{0}%",
                        mian_targetObj.get());
}
