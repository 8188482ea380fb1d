#pragma once
// LobbySkeleton: the state of one skeleton of the lobby's views (a room picture, an
// elevator door, a citizen body) as the lobby code drives it: skin, mirroring, time scale,
// alpha and the animation on each track, with the animation lengths of its skeleton data.
// It is data, not drawing; the lengths stand for the skeleton files' durations.

#include <array>
#include <string>
#include <string_view>

struct LobbySkeleton {
  static constexpr int kTrackCount = 8;

  struct Track {
    std::string m_strName;
    bool m_isLoop = false;
  };

  std::string m_strSkin;
  bool m_isFlipX = false;
  float m_fTimeScale = 1.0f;
  float m_fAlpha = 1.0f;
  bool m_isShown = true;
  std::array<Track, kTrackCount> m_aTracks{};

  /// Sets the animation of a track (out-of-range tracks are ignored).
  void SetAnimation(int track, std::string_view name, bool isLoop) {
    if (track < 0 || track >= kTrackCount) return;
    m_aTracks[static_cast<std::size_t>(track)].m_strName.assign(name.data(), name.size());
    m_aTracks[static_cast<std::size_t>(track)].m_isLoop = isLoop;
  }
  const std::string& GetAnimation(int track) const {
    static const std::string kNone;
    return track >= 0 && track < kTrackCount ? m_aTracks[static_cast<std::size_t>(track)].m_strName : kNone;
  }
  /// Length in seconds of an animation of the lobby's skeleton data (0 for unknown names).
  static float Duration(std::string_view name) {
    if (name == "open" || name == "close") return 0.25f;
    if (name == "lv_up") return 1.0f;
    if (name == "jump") return 0.5f;
    if (name == "drop") return 0.5f;
    return 0.0f;
  }
};
