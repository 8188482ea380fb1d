/*
 * Keeps time for audio clips without producing sound. AudioClipLibrary fills a map of clips from
 * metadata text, and callers assign a loaded clip to an AudioSource and start it. Each source adds
 * itself to a list in AudioSystem when built and leaves it when destroyed. AudioSystem::Advance
 * then steps the listed sources, which count their clip upward and their one-shots downward until
 * they end.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::audio {

// --- AudioClipLibrary ------------------------------------------------------------------

std::unique_ptr<AudioClipLibrary> AudioClipLibrary::s_pInstance;

AudioClipLibrary& AudioClipLibrary::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<AudioClipLibrary>();
  }
  return *s_pInstance;
}

void AudioClipLibrary::Reset() { s_pInstance.reset(); }

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

void AudioClipLibrary::LoadText(std::string_view folder, std::string_view text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = Trim(text.substr(start, end - start));
    // After the last line this is one past the size, which ends the loop.
    start = end + 1;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::size_t sep = line.find(';');
    if (sep == std::string_view::npos) {
      continue;
    }
    const std::string_view name = Trim(line.substr(0, sep));
    // strtof needs a terminated string, which a view into the text does not give, hence the copy.
    const std::string lengthText(Trim(line.substr(sep + 1)));
    char* parsedEnd = nullptr;
    const float length = std::strtof(lengthText.c_str(), &parsedEnd);
    // The number must fill the whole field: for "1.5s" parsedEnd stops at the "s" and the line is
    // skipped.
    if (name.empty() || lengthText.empty() || parsedEnd != lengthText.c_str() + lengthText.size() ||
        !std::isfinite(length) || length < 0.0f) {
      continue;
    }
    std::string path(folder);
    path += "/";
    path += name;
    Register(std::move(path), AudioClip{std::string(name), length});
  }
}

bool AudioClipLibrary::LoadFile(std::string_view folder, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  LoadText(folder, text.str());
  return true;
}

void AudioClipLibrary::Register(std::string path, AudioClip clip) {
  // A repeated path gets a new clip object; sources holding the old one keep it alive and
  // unchanged.
  m_dClips.insert_or_assign(std::move(path), std::make_shared<const AudioClip>(std::move(clip)));
}

AudioClipPtr AudioClipLibrary::Load(std::string_view path) const {
  const auto it = m_dClips.find(path);
  return it == m_dClips.end() ? nullptr : it->second;
}

// --- AudioSource -------------------------------------------------------------------------

AudioSource::AudioSource() { AudioSystem::Register(this); }

// The list holds raw pointers, so a source has to leave it before its memory goes.
AudioSource::~AudioSource() { AudioSystem::Unregister(this); }

void AudioSource::Play() {
  m_fTime = 0.0f;
  // With no clip the source ends up stopped at time 0, even if it was playing before.
  m_isPlaying = clip != nullptr;
}

void AudioSource::Stop() {
  m_isPlaying = false;
  m_fTime = 0.0f;
  m_lShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float) {
  if (!shot) {
    return;
  }
  ++m_iShotCount;
  // The shot shares ownership of its clip, so it can finish after the library drops that clip.
  m_lShots.push_back(Shot{shot, shot->length});
}

std::vector<std::string> AudioSource::PlayingShots() const {
  std::vector<std::string> names;
  for (const Shot& s : m_lShots) {
    names.push_back(s.clip->name);
  }
  return names;
}

void AudioSource::Advance(float dt) {
  // A negative pitch is treated as 0, which holds the clip and the one-shots where they are.
  const float step = dt * std::max(pitch, 0.0f);
  if (m_isPlaying && clip) {
    m_fTime += step;
    if (m_fTime >= clip->length) {
      // A clip of length 0 ends even when looping, since fmod by 0 gives NaN. Otherwise the
      // overshoot is kept: length 2, time 1.5 and step 1 reach 2.5, which wraps to 0.5.
      if (loop && clip->length > 0.0f) {
        m_fTime = std::fmod(m_fTime, clip->length);
      } else {
        m_isPlaying = false;
        m_fTime = 0.0f;
      }
    }
  }
  // One-shots run down at the source's pitch whether or not the main clip is playing.
  for (Shot& s : m_lShots) {
    s.remaining -= step;
  }
  std::erase_if(m_lShots, [](const Shot& s) { return s.remaining <= 0.0f; });
}

// --- AudioSystem ---------------------------------------------------------------------------

std::vector<AudioSource*>& AudioSystem::Sources() {
  // Built on first use, so even a source with static storage can register, and the list outlives
  // it.
  static std::vector<AudioSource*> sources;
  return sources;
}

void AudioSystem::Advance(float dt) {
  for (AudioSource* s : Sources()) {
    s->Advance(dt);
  }
}

void AudioSystem::Register(AudioSource* source) { Sources().push_back(source); }

void AudioSystem::Unregister(AudioSource* source) { std::erase(Sources(), source); }

}  // namespace engine::audio
