#pragma once
// A new private folder under the system's temporary folder, made in one step under a name no
// one else can have taken (never removed and made again by name, which another user could race
// with a symlink).
#include <filesystem>
#include <string_view>

namespace platform {

// "<temp>/<prefix>-XXXXXX" made with mode 0700. Throws std::filesystem::filesystem_error when it
// cannot be made.
std::filesystem::path MakeTemporaryFolder(std::string_view prefix);

}  // namespace platform
