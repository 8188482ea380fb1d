#pragma once
// Where the game's content (built-in texts, sounds, skeletons, map pieces, configuration,
// scripts) is found at run time: the folder set by the "content_dir" setting, or else the
// folder "content" beside the executable, so that an installed or moved build runs.

#include <filesystem>

namespace platform {

/// The folder of the running executable (the current folder when it cannot be told).
std::filesystem::path ExecutableDir();

/// The content folder: the one set by SetContentDir, else ExecutableDir() / "content".
std::filesystem::path ContentDir();

/// Uses `folder` as the content folder from now on (an empty path goes back to the one
/// beside the executable).
void SetContentDir(std::filesystem::path folder);

/// Back to the content folder beside the executable.
void ResetContentDir();

}  // namespace platform
