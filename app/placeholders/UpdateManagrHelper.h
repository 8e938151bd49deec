#pragma once
// Placeholder for the update driver until it is built: the content is taken as up to date,
// so the exit event is raised at its first step.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class UpdateManagrHelper : public engine::Component {
public:
    engine::Event<> onUpdateExit;
    void Start() override { onUpdateExit.Invoke(); }
};
