#pragma once
// SHA-256 of a byte string, as 64 lower-case hexadecimal digits (the manifest's file hashes).
#include <cstdint>
#include <string>
#include <vector>

namespace contentbuilder {

std::string Sha256Hex(const std::vector<uint8_t>& bytes);

}  // namespace contentbuilder
