#pragma once
// Number texts of the badges and bonus labels.

#include <string>

/// The "#.##" form: at most two decimals (rounded half away from zero), trailing zeros
/// dropped, no leading zero before the point: 1.5 -> "1.5", 2 -> "2", 0.75 -> ".75", 0 -> "".
std::string FormatHashDotHash(double value);
