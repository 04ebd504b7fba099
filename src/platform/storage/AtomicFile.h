#pragma once
// Whole-file reads and crash-safe whole-file writes. Every file the game saves goes through
// WriteFileAtomically, so a crash or a full disk leaves either the old file or the new one,
// never a half-written mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes the contents to a temporary file next to the target, flushes it to disk, renames it
// over the target and flushes the folder. Missing parent folders are created. On failure the
// reason is logged as an error, the temporary file is removed, the old file is left as it was
// and false is returned; I/O failures never throw.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// The most a read takes unless its caller asks for more: far above any save or content file.
inline constexpr size_t kReadLimit = 16u << 20;

// The whole file, byte for byte; nullopt when it is missing (not logged) or cannot be read
// (logged as a warning). Only a regular file is read: a folder, a FIFO or a device is refused
// (opened without blocking, so a FIFO never stalls the game), and so is a file beyond maxBytes.
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes = kReadLimit);

}  // namespace platform
