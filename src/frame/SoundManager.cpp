/*
 * Plays named clips on a fixed set of audio sources. Init fills one map with clips and one with
 * volumes, both keyed by name, and creates the sources, so it has to run before any playback or
 * volume call. Play checks the stored settings and the advertisement mute, starts the clip and
 * sets its volume through the per-source arrays that also drive the fades. Step recomputes each
 * source's volume from those arrays every frame, so a volume written straight to one of these
 * sources lasts only until the next step.
 */
#include "frame/SoundManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/ContentDir.h"
#include "platform/Settings.h"


namespace {

// The built-in clips in load order, with their table volumes.
constexpr std::pair<const char*, float> kClipTable[] = {
    {"dh_ingame", 1.0f},       {"dh_main", 1.0f},          {"dh_button", 1.0f},
    {"dh_damage", 1.0f},       {"dh_die", 1.0f},           {"dh_farping_prog", 1.0f},
    {"dh_getitem", 1.0f},      {"dh_footstep", 1.0f},      {"dh_snd_coin", 1.0f},
    {"dh_snd_rebirth", 1.0f},  {"dh_snd_char", 1.0f},      {"dh_alarm", 0.5f},
    {"dh_snd_heal", 1.0f},     {"dh_snd_levelup", 1.0f},   {"dh_snd_change", 1.0f},
    {"dh_snd_logo", 1.0f},     {"dh_snd_heartbeat", 1.0f}, {"dh_snd_roomup", 1.0f},
    {"a1", 0.5f},              {"a2", 0.5f},               {"a3", 0.5f},
    {"att-sound2-11", 1.0f},   {"boxopen", 1.0f},          {"death", 1.0f},
    {"etc-sound0005", 1.0f},   {"etc-sound0016", 1.0f},    {"etc-sound0017", 1.0f},
    {"etc-sound0032", 1.0f},   {"etc-sound0037", 1.0f},    {"fire", 0.5f},
    {"lose", 1.0f},            {"win", 1.0f},              {"openroom", 1.0f},
    {"p1", 0.5f},              {"slot", 1.0f},             {"weapon-sound3", 1.0f},
    {"battle", 0.6f},          {"explore", 0.6f},          {"warning", 1.0f},
    {"alert", 1.0f},           {"invasion_start", 1.0f},   {"invasion_battle_start", 1.0f},
    {"invasion_battle", 1.0f}, {"invasion_buff_fail", 1.0f}, {"invasion_buff_success", 1.0f},
    {"invasion_buff_dravenholt", 1.0f}, {"invasion_buff_active", 1.0f},
};
static_assert(std::size(kClipTable) == 47);

// A setting that was never stored reads as 1, so music and effects start switched on.
int StoredSetting(std::string_view key) { return platform::Settings::Get().GetInt(key, 1); }

}  // namespace

engine::Ref<SoundManager> SoundManager::m_Instance;

// --- life cycle --------------------------------------------------------------------------

SoundManager& SoundManager::Instance() {
  if (!m_Instance) {
    engine::GameObject& object = engine::GameObject::Create(kObjectName);
    SoundManager& manager = object.AddComponent<SoundManager>();
    // Inside a scene or template builder the engine holds Awake until the builder returns;
    // the manager must work at once, so it is set up here in that case.
    manager.Init();
  }
  // Init has set m_Instance by now, whether it ran from Awake or from the call above.
  return *m_Instance;
}

void SoundManager::DestroyObject() {
  if (SoundManager* manager = m_Instance.Get()) {
    engine::DestroyImmediate(manager->GetGameObject());
  }
  m_Instance.Reset();
}

bool SoundManager::LoadBuiltInClips() {
  return engine::audio::AudioClipLibrary::Instance().LoadFile(
      "Sounds", (platform::ContentDir() / "sounds" / "clips.txt").string());
}

void SoundManager::Awake() { Init(); }

void SoundManager::Init() {
  // Both Awake and Instance may call this. A second run would replace the sources and so cut off
  // whatever they are playing.
  if (m_isInit) {
    return;
  }
  m_isInit = true;
  engine::DontDestroyOnLoad(GetGameObject());
  m_Instance = this;
  m_kResMap.clear();
  m_kResVol.clear();
  for (const auto& [name, volume] : kClipTable) {
    // Each clip is looked up once, here, which is why the clip file must be registered before the
    // manager is created.
    LoadSound(name, volume);
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    sources[i] = std::make_unique<engine::audio::AudioSource>();
    oldVolume[i] = 1.0f;
    newVolume[i] = 1.0f;
    transitionStart[i] = 0.0f;
    // A tiny span instead of 0 keeps the division in Step defined.
    transitionTime[i] = 0.00001f;
  }
}

void SoundManager::OnDestroy() {
  // A manager that another one has since replaced must not clear the reference to its successor.
  if (m_Instance.RawUnchecked() == this) {
    m_Instance.Reset();
  }
}

void SoundManager::Update() {
  engine::audio::AudioSystem::Advance(engine::Time::UnscaledDeltaTime());
  Step(engine::Time::GameTime());
}

void SoundManager::Step(float now) {
  m_fNow = now;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    engine::audio::AudioSource& s = *sources[i];
    // A fade from 1.0 to 0.0 over 2 s that started at 10 has progress 0.25 and volume 0.75 at
    // 10.5. Past the end, progress is held at 1, so the volume rests on its target.
    const float progress = std::min(1.0f, (now - transitionStart[i]) / transitionTime[i]);
    s.volume = oldVolume[i] + (newVolume[i] - oldVolume[i]) * progress;
    // The target is tested as well, so a source fading in from 0 is not stopped on its first step.
    if (newVolume[i] <= 0.0f && s.volume <= 0.0f && s.isPlaying()) {
      s.Stop();
    }
  }
}

// --- playback ----------------------------------------------------------------------------

bool SoundManager::IsMusicOn() const { return !m_isAdMuted && StoredSetting("bgmSound") == 1; }

bool SoundManager::IsEffectOn() const { return !m_isAdMuted && StoredSetting("effectSound") == 1; }

float SoundManager::TableVolume(std::string_view name) const {
  const auto it = m_kResVol.find(name);
  return it == m_kResVol.end() ? 1.0f : it->second;
}

void SoundManager::Play(std::string_view name, int sourcesIndex, bool isLoop) {
  if (sourcesIndex < 0 || sourcesIndex >= kSourceCount) {
    return;
  }
  const engine::audio::AudioClipPtr clip = GetAudioClip(name);
  for (const auto& s : sources) {
    // The search covers all the sources, so a clip playing on source 1 also blocks a request for
    // source 2, and its loop flag and volume stay as they are.
    if (s->clip && clip && s->clip == clip && s->isPlaying()) {
      return;
    }
  }
  if (!(sourcesIndex == 0 ? IsMusicOn() : IsEffectOn())) {
    return;
  }
  engine::audio::AudioSource& s = GetSource(sourcesIndex);
  s.clip = clip;
  s.loop = isLoop;
  s.Play();
  // This also overwrites an earlier fade of the source. If that fade had ended at 0, the next Step
  // would otherwise stop the new clip at once.
  SetVolume(sourcesIndex, TableVolume(name));
}

void SoundManager::PlayShot(std::string_view name) {
  if (!IsEffectOn()) {
    return;
  }
  // The table volume goes along with the shot, so the fade arrays of source 4 are not touched.
  GetSource(4).PlayOneShot(GetAudioClip(name), TableVolume(name));
}

void SoundManager::Stop(std::string_view name) {
  const engine::audio::AudioClipPtr clip = GetAudioClip(name);
  // Without this check a null clip would match the sources that hold no clip.
  if (!clip) {
    return;
  }
  for (const auto& s : sources) {
    if (s->clip == clip && s->isPlaying()) {
      s->Stop();
    }
  }
}

void SoundManager::PlayAudioSource(engine::audio::AudioSource& source, std::string_view name, bool isLoop) {
  const engine::audio::AudioClipPtr clip = GetAudioClip(name);
  // Only the caller's source is checked, so repeated calls do not restart its clip, while several
  // callers can play the same clip at once.
  if (!IsEffectOn() || (clip && source.clip == clip && source.isPlaying())) {
    return;
  }
  source.clip = clip;
  source.loop = isLoop;
  source.Play();
  SetVolume(clip, TableVolume(name));
}

void SoundManager::StopAudioSource(engine::audio::AudioSource& source) {
  if (source.isPlaying()) {
    source.Stop();
  }
}

// --- advertisement -----------------------------------------------------------------------

void SoundManager::OffAllSound() {
  // When music is off this stays false, no mute is set, and OnAllSound returns without doing
  // anything.
  beforeActive = false;
  if (StoredSetting("bgmSound") != 1) {
    return;
  }
  beforeActive = true;
  const engine::audio::AudioClipPtr& music = GetSource(0).clip;
  beforeBGM = music ? music->name : std::string();
  Stop(beforeBGM);
  // The stored choices stay as they are; the mute lives only while the advertisement runs.
  m_isAdMuted = true;
}

void SoundManager::OnAllSound() {
  if (!beforeActive) {
    return;
  }
  // The mute has to be lifted first, because Play asks IsMusicOn, which is false while it is set.
  m_isAdMuted = false;
  Play(beforeBGM, 0, true);
}

// --- volume ------------------------------------------------------------------------------

void SoundManager::SetVolume(int index, float volume) {
  if (index < 0 || index >= kSourceCount) {
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  // With both ends equal, Step yields this volume whatever the progress, which ends a running
  // fade.
  oldVolume[i] = volume;
  newVolume[i] = volume;
  sources[i]->volume = volume;
}

void SoundManager::SetVolume(int index, float volume, float time) {
  if (index < 0 || index >= kSourceCount) {
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  // Starting from the present volume avoids a jump: a fade that interrupts another halfway from 1
  // to 0 begins at 0.5.
  oldVolume[i] = sources[i]->volume;
  newVolume[i] = volume;
  transitionStart[i] = m_fNow;
  // A zero-length change would divide by zero; it completes on the next step instead.
  transitionTime[i] = time > 0.0f ? time : 0.00001f;
}

void SoundManager::SetVolume(const engine::audio::AudioClipPtr& clip, float volume) {
  for (int i = 0; i < kSourceCount; ++i) {
    // A null clip is skipped, since it would equal the clip of every empty source.
    if (clip && GetSource(i).clip == clip) {
      SetVolume(i, volume);
    }
  }
}

void SoundManager::SetVolume(const engine::audio::AudioClipPtr& clip, float volume, float time) {
  for (int i = 0; i < kSourceCount; ++i) {
    if (clip && GetSource(i).clip == clip) {
      SetVolume(i, volume, time);
    }
  }
}

void SoundManager::SetVolume(std::string_view name, float volume) { SetVolume(GetAudioClip(name), volume); }

void SoundManager::SetShotVolume(std::string_view name, float volume) {
  const auto it = m_kResVol.find(name);
  // A name missing from the table is ignored, not added.
  if (it != m_kResVol.end()) {
    it->second = volume;
  }
}

// Play does not reset the pitch, so it carries over to the next music clip.
void SoundManager::SetBGMPitch(float pitch) { GetSource(0).pitch = pitch; }

// --- clip table --------------------------------------------------------------------------

engine::audio::AudioClipPtr SoundManager::GetAudioClip(std::string_view name) const {
  const auto it = m_kResMap.find(name);
  return it == m_kResMap.end() ? nullptr : it->second;
}

void SoundManager::LoadSound(std::string_view name, float volume) {
  std::string path = "Sounds/";
  path += name;
  // Loading a name again replaces its clip and volume in the maps, but a source already holding
  // the earlier clip keeps it.
  m_kResMap.insert_or_assign(std::string(name), engine::audio::AudioClipLibrary::Instance().Load(path));
  m_kResVol.insert_or_assign(std::string(name), volume);
}
