#pragma once
// One view of the resource debugger overlay: drawn in every GUI pass while it is current, and
// refreshed at most once a second (and by its "Refresh" button, where it has one).
namespace com::tolva::plugin::res {

class IDebugUI {
public:
    virtual ~IDebugUI() = default;
    virtual void Draw() = 0;
    virtual void Refresh() = 0;
};

}  // namespace com::tolva::plugin::res
