#pragma once

// One amount of water, in ml, as the app takes it from the widget's queue:
// the widget logs nothing the app's import would drop.
namespace WaterLimits {
inline constexpr int kMinMl = 1;
inline constexpr int kMaxMl = 5000;
} // namespace WaterLimits
