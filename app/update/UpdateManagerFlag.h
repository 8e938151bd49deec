#pragma once
// The update driver's phase.
enum class UpdateManagerFlag { Update = 0, UnCompress = 1, UnCompressExit = 2, ResourcesInit = 3 };
