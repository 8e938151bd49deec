#pragma once
// How much the update manager trusts what it finds on the device.
//   Relaxed: the overlay's own "_list" describes the overlay; staged and kept files are used
//            without hashing.
//   Strict:  the overlay is measured and hashed file by file; kept, staged and copied files are
//            hashed and compared with the plan.
#include <cstdint>

namespace KarvoSDK {

enum class VerifyMode : int32_t {
    Relaxed = 0,
    Strict = 1,
};

}  // namespace KarvoSDK
