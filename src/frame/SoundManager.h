#pragma once
// SoundManager: all music and sound effects of the game, on the engine's audio sources.
//
// Sections:
//   life cycle      - the single instance (a surviving scene object) and its frame step
//   playback        - Play, PlayShot, Stop, and caller-owned sources
//   advertisement   - muting around an advertisement
//   volume          - immediate and faded volume changes, pitch
//   clip table      - the 47 built-in clips and their volumes
//
// Source 0 plays the music, sources 1 to 3 looping effects, source 4 one-shots, source 5 is
// created but unused. The stored settings "bgmSound" and "effectSound" (1 on, anything else
// off) are the player's choice, read from the stored settings and never written here:
// muting for an advertisement keeps a run-time flag instead, so the choice survives an
// advertisement exactly.
//
// The manager lives on the object "SoundManager", which survives scene changes. Its frame
// step also moves the silent audio backend on (every source, the callers' own included) by
// the frame's unscaled time, as sound plays on in real time whatever the time scale.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// Plays all music and sound effects; one instance on the surviving object "SoundManager".
class SoundManager : public engine::Component {
 public:
  static constexpr int kSourceCount = 6;
  static constexpr const char* kObjectName = "SoundManager";

  /// The manager. When there is none, creates the object "SoundManager" with it; on waking
  /// it marks the object to survive scene changes, loads the clip table and makes the six
  /// sources.
  static SoundManager& Instance();
  /// True when the manager exists (nothing is created).
  static bool HasInstance() { return static_cast<bool>(m_Instance); }
  /// Destroys the manager's object at once (tests, and the end of the application).
  static void DestroyObject();
  /// Registers the built-in clips of content/sounds/clips.txt ("name;length") under
  /// "Sounds"; false when the file cannot be read. Call before the first Instance().
  static bool LoadBuiltInClips();

  void Awake() override;
  void OnDestroy() override;
  /// Each frame: advances the audio backend by the unscaled frame time, then Step(game time).
  void Update() override;
  /// Moves every fading volume on to engine time `now` (seconds) and stops a source whose
  /// fade has reached 0.
  void Step(float now);

  /// Starts a clip on a source, unless the clip already plays on any of the six sources or
  /// the setting of the source's kind (music for 0, effects otherwise) is off or muted.
  void Play(std::string_view name, int sourcesIndex, bool isLoop);
  /// Plays a clip once on source 4 at its table volume when effects are on.
  void PlayShot(std::string_view name);
  /// Stops the clip on every one of the six sources that plays it.
  void Stop(std::string_view name);
  /// Plays a clip on a source the caller owns (effects setting), then sets the table volume
  /// on the six own sources that hold that clip.
  void PlayAudioSource(engine::audio::AudioSource& source, std::string_view name, bool isLoop);
  void StopAudioSource(engine::audio::AudioSource& source);

  /// Before an advertisement: when music is on, stops it, remembers it and mutes all play.
  void OffAllSound();
  /// After it: lifts the mute and restarts the remembered music.
  void OnAllSound();
  bool IsAdMuted() const { return m_isAdMuted; }

  /// Volume of source `index` at once.
  void SetVolume(int index, float volume);
  /// Fades source `index` from its current volume to `volume` over `time` seconds.
  void SetVolume(int index, float volume, float time);
  /// The same for every own source whose clip is `clip`.
  void SetVolume(const engine::audio::AudioClipPtr& clip, float volume);
  void SetVolume(const engine::audio::AudioClipPtr& clip, float volume, float time);
  void SetVolume(std::string_view name, float volume);
  /// Replaces a clip's table volume for later plays.
  void SetShotVolume(std::string_view name, float volume);
  void SetBGMPitch(float pitch);

  /// The loaded clip, or null when the name is not in the table or its resource is missing.
  engine::audio::AudioClipPtr GetAudioClip(std::string_view name) const;
  /// Loads one clip from "Sounds/" + name into the two maps.
  void LoadSound(std::string_view name, float volume);

  engine::audio::AudioSource& GetSource(int index) { return *sources.at(static_cast<std::size_t>(index)); }

  std::map<std::string, engine::audio::AudioClipPtr, std::less<>> m_kResMap;
  std::map<std::string, float, std::less<>> m_kResVol;
  std::array<std::unique_ptr<engine::audio::AudioSource>, kSourceCount> sources;
  std::array<float, kSourceCount> oldVolume{};
  std::array<float, kSourceCount> newVolume{};
  std::array<float, kSourceCount> transitionStart{};
  std::array<float, kSourceCount> transitionTime{};
  std::string beforeBGM;
  bool beforeActive = false;

 private:
  /// The wake-up work, once: survive scene changes, become the instance, load the clips,
  /// make the sources.
  void Init();
  float TableVolume(std::string_view name) const;
  bool IsMusicOn() const;
  bool IsEffectOn() const;

  bool m_isInit = false;
  bool m_isAdMuted = false;
  /// Engine time of the last frame step; fades start from it.
  float m_fNow = 0.0f;
  static engine::Ref<SoundManager> m_Instance;
};
