#pragma once
// Counts and sums of a run (gold, rubies, item counts, experience) stop at the ends of the
// 32-bit range instead of overflowing: the model's saturating sum.

#include "model/Saturate.h"

inline int SaturatingAdd(int a, int b) { return saturate::Add(a, b); }
