#pragma once
// Result codes of the compliance check.
namespace engine::publisher::ComplianceCode {

constexpr int kPassed = 500;           // the player may play
constexpr int kLoggedOut = 1000;       // the player left the check and logged out
constexpr int kSwitchAccount = 1001;   // the player asked to switch account
constexpr int kPeriodRestrict = 1030;  // outside the hours a minor may play
constexpr int kDurationLimit = 1050;   // a minor's play time is used up
constexpr int kAgeLimit = 1100;        // the player is below the game's age range
constexpr int kInvalidClient = 1200;   // the check could not run (network or client setup)
constexpr int kRealNameStop = 9002;    // the player closed real-name verification

}  // namespace engine::publisher::ComplianceCode
