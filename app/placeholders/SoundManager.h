#pragma once
// Placeholder for the sound manager until it is built: it plays nothing.
#include "platform/engine/Component.h"

class SoundManager : public engine::Component {};
