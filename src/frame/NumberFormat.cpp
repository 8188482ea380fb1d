/*
 * Rounds the value once to whole hundredths, then builds the text from integers alone.
 */
#include "frame/NumberFormat.h"

#include <cmath>

std::string FormatHashDotHash(double value) {
  if (!std::isfinite(value)) {
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  }
  const long long cents = std::llround(std::fabs(value) * 100.0);
  const long long whole = cents / 100;
  const long long frac = cents % 100;
  std::string text;
  // The sign needs a nonzero rounded amount: -0.004 gives 0 cents and so an empty text, not "-".
  if (value < 0 && cents > 0) {
    text = "-";
  }
  if (whole > 0) {
    text += std::to_string(whole);
  }
  if (frac > 0) {
    text += '.';
    text += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) {
      text += static_cast<char>('0' + frac % 10);
    }
  }
  return text;
}
