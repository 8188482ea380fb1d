#pragma once
// The silent audio backend: clips described by metadata (name and length) and sources that
// play them. Nothing is heard; each source keeps time, so what plays when is exact.
//
// Sections:
//   AudioClip        - a named clip of a known length
//   AudioClipLibrary - clips by resource path, loaded from "name;length" metadata
//   AudioSource      - clip, loop, volume, pitch, play, stop, one-shots, is-playing
//   AudioSystem      - advances every live source by the frame's time

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

/// A clip: its name and length in seconds.
struct AudioClip {
  std::string name;
  float length = 0.0f;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Clips by resource path. Metadata lines are "name;length"; blank lines and lines starting
/// with '#' are skipped; a malformed line is skipped too (the clip is then missing).
class AudioClipLibrary {
 public:
  static AudioClipLibrary& Instance();
  static void Reset();

  /// Reads metadata text; each clip is registered under `folder` + "/" + name.
  void LoadText(std::string_view folder, std::string_view text);
  /// Reads a metadata file; false when it cannot be read.
  bool LoadFile(std::string_view folder, const std::filesystem::path& path);
  void Register(std::string path, AudioClip clip);
  /// The clip at a path, or null.
  AudioClipPtr Load(std::string_view path) const;

 private:
  std::map<std::string, AudioClipPtr, std::less<>> m_dClips;
  static std::unique_ptr<AudioClipLibrary> s_pInstance;
};

/// A player of clips. A played clip stops by itself after its length divided by the pitch
/// unless it loops; one-shots overlap and do not change the source's clip.
class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  AudioClipPtr clip;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;

  /// Starts the clip from its beginning (nothing when there is no clip).
  void Play();
  void Stop();
  /// Plays `shot` once beside whatever plays; `volumeScale` is kept for inspection.
  void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1.0f);
  /// True while the clip or a one-shot plays.
  bool isPlaying() const { return m_isPlaying || !m_lShots.empty(); }
  /// Seconds into the current clip.
  float time() const { return m_fTime; }
  /// Names of the one-shots still playing, oldest first.
  std::vector<std::string> PlayingShots() const;
  /// Number of one-shots started since creation.
  int ShotCount() const { return m_iShotCount; }

  /// Moves the source on by `dt` seconds.
  void Advance(float dt);

 private:
  struct Shot {
    AudioClipPtr clip;
    float remaining;
  };
  bool m_isPlaying = false;
  float m_fTime = 0.0f;
  std::vector<Shot> m_lShots;
  int m_iShotCount = 0;
};

/// Every live source, advanced together once per frame.
class AudioSystem {
 public:
  /// Advances every live source by `dt` seconds.
  static void Advance(float dt);
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);

 private:
  static std::vector<AudioSource*>& Sources();
};

}  // namespace engine::audio
