/*
 * Computes the framework root on first use and then keeps it; a value assigned earlier wins.
 */
#include "app/bootstrap/AppClientDefineConst.h"

#include "platform/engine/Engine.h"

std::string AppClientDefineConst::_FrameworkRoot;

const std::string& AppClientDefineConst::FrameworkRoot() {
    if (_FrameworkRoot.empty())
        _FrameworkRoot = engine::Engine::Current().application().dataPath() + "/Scripts/Corvane";
    return _FrameworkRoot;
}
