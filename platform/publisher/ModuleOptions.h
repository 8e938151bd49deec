#pragma once
// Options of one optional module of the publisher platform, given at initialisation.
#include <string>

namespace engine::publisher {

class ModuleOptions {
public:
    virtual ~ModuleOptions() = default;
    virtual std::string ModuleName() const = 0;
};

class ComplianceOptions : public ModuleOptions {
public:
    ComplianceOptions(bool showSwitchAccount, bool useAgeRange)
        : showSwitchAccount(showSwitchAccount), useAgeRange(useAgeRange) {}
    std::string ModuleName() const override { return "compliance"; }

    bool showSwitchAccount = true;
    bool useAgeRange = false;
};

}  // namespace engine::publisher
