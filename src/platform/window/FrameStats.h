#pragma once
// The window's frame times over a run: how many frames, how many came late, the median and
// the 95th percentile. A frame is the time from one shown picture to the next (the game's
// frame, the drawing and the present, and the wait for the next frame's turn). Times are
// counted in 0.1 ms steps up to a second (longer frames count as a second), so adding a
// frame never allocates.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::window {

class FrameStats {
 public:
  /// The frame time the game is paced for.
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  /// A frame later than its turn by more than this is late.
  static constexpr double kLateMargin = 0.002;

  /// Adds one frame of `seconds` (negative counts as 0).
  void Add(double seconds);
  void Reset();

  long long GetFrames() const { return m_iFrames; }
  long long GetLateFrames() const { return m_iLateFrames; }
  /// The last frame's time (0 before the first).
  double GetLastSeconds() const { return m_dLast; }
  /// The frame time that `fraction` (0..1) of the frames do not exceed, to 0.1 ms; 0 when
  /// there is no frame.
  double Percentile(double fraction) const;

  /// "frames N late L median M ms p95 P ms" into `out` (always terminated); returns the
  /// length written.
  std::size_t Summary(char* out, std::size_t size) const;

 private:
  static constexpr double kStepSeconds = 0.0001;
  static constexpr std::size_t kSteps = 10001;  // 0 .. 1 s

  std::array<std::uint32_t, kSteps> m_aCounts{};
  long long m_iFrames = 0;
  long long m_iLateFrames = 0;
  double m_dLast = 0.0;
};

}  // namespace platform::window
