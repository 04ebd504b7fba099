#pragma once
// The partial sets of the struck and plucked instruments.
#include <array>

#include "Synth.h"

namespace contentbuilder::timbre {

// A small bright bell.
inline constexpr std::array<Partial, 6> kBell = {{
    {1.0f, 1.0f, 1.1f}, {2.0f, 0.42f, 0.55f}, {3.0f, 0.22f, 0.32f}, {4.16f, 0.16f, 0.22f}, {5.43f, 0.08f, 0.14f}, {0.5f, 0.12f, 0.9f},
}};
// Glass and crystal: inharmonic, long and clear.
inline constexpr std::array<Partial, 5> kGlass = {{
    {1.0f, 1.0f, 1.4f}, {2.76f, 0.38f, 0.5f}, {5.4f, 0.18f, 0.22f}, {8.93f, 0.07f, 0.1f}, {2.0f, 0.1f, 0.8f},
}};
// A soft marimba bar.
inline constexpr std::array<Partial, 4> kMarimba = {{
    {1.0f, 1.0f, 0.42f}, {3.93f, 0.28f, 0.1f}, {9.2f, 0.08f, 0.035f}, {2.0f, 0.06f, 0.2f},
}};
// A plucked string, darker as it rings.
inline constexpr std::array<Partial, 6> kPluck = {{
    {1.0f, 1.0f, 0.9f}, {2.0f, 0.5f, 0.45f}, {3.0f, 0.3f, 0.28f}, {4.0f, 0.18f, 0.18f}, {5.0f, 0.1f, 0.12f}, {6.0f, 0.05f, 0.08f},
}};
// A ceramic tile knocking on another: short inharmonic modes.
inline constexpr std::array<Partial, 5> kCeramic = {{
    {1.0f, 1.0f, 0.03f}, {1.58f, 0.7f, 0.024f}, {2.31f, 0.5f, 0.018f}, {3.7f, 0.3f, 0.012f}, {5.1f, 0.15f, 0.008f},
}};
// A wooden block.
inline constexpr std::array<Partial, 3> kWood = {{
    {1.0f, 1.0f, 0.045f}, {2.72f, 0.35f, 0.02f}, {4.6f, 0.12f, 0.01f},
}};
// A warm low bass note.
inline constexpr std::array<Partial, 4> kBass = {{
    {1.0f, 1.0f, 0.7f}, {2.0f, 0.35f, 0.35f}, {3.0f, 0.12f, 0.2f}, {4.0f, 0.05f, 0.12f},
}};

}  // namespace contentbuilder::timbre
