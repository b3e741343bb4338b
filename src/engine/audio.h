#pragma once
// Audio: clips by name, one-shots at a volume, music sources, global pause.
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// The backend's side of audio. Sources are numbered by the engine.
class AudioPort {
 public:
  virtual ~AudioPort() = default;
  virtual void PlayOneShot(const std::string& clip, float volume) = 0;
  virtual void PlaySource(int source, const std::string& clip, float volume, bool loop) = 0;
  virtual void StopSource(int source) = 0;
  virtual void SetSourceVolume(int source, float volume) = 0;
  virtual bool IsSourcePlaying(int source) const = 0;
  virtual void SetPaused(bool paused) = 0;
  // A clip that will be played soon: a backend that makes clips in the background starts on it.
  virtual void Prepare(const std::string& /*clip*/) {}
};

class AudioSystem {
 public:
  void SetPort(AudioPort* port);
  // A one-shot "placed at" a position; the desktop mixes every one-shot centred, as a phone
  // does with the listener on the camera.
  void PlayClipAtPoint(const std::string& clip, Vec3 position, float volume = 1.f);
  void PlayOneShot(const std::string& clip, float volume = 1.f);
  // Asks for a clip ahead of its first play (a scene's music while the screen before it shows),
  // so that it is made by then. Changes nothing that is played or when.
  void Prepare(const std::string& clip);
  // Global pause (sound off, app in the background, a full-screen ad).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // The player's two volumes, 0..1, over every clip's own volume: effects scale one-shots,
  // music scales sources. A change reaches the sources that are playing at once.
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);
  float effectsVolume() const { return effects_; }
  float musicVolume() const { return music_; }

  int NewSourceId() { return ++lastSource_; }
  AudioPort* port() const { return port_; }
  // Sources report what they play, so a music volume change can reach them.
  void SourcePlaying(int source, float volume);
  void SourceStopped(int source) { sources_.erase(source); }

 private:
  AudioPort* port_ = nullptr;
  bool paused_ = false;
  int lastSource_ = 0;
  float effects_ = 1, music_ = 1;
  std::map<int, float> sources_;  // playing source -> its own volume
};

// A music source on an object: plays its clip, usually looping.
class AudioSource final : public Component {
 public:
  std::string clip;
  float volume = 1.f;
  bool loop = true;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const;

  void Awake() override;
  void OnDestroy() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioSource>(*this); }
  AudioSource() = default;
  AudioSource(const AudioSource& o)
      : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake) {}

 private:
  int id_ = 0;
  bool playing_ = false;
};

// Asks for clips a later screen plays, when it is created: the loading screen's for the start
// menu's music, so that the tune is made while the loading screen shows.
class AudioPrepare final : public Component {
 public:
  std::vector<std::string> clips;

  void Awake() override;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<AudioPrepare>(*this);
  }
  AudioPrepare() = default;
  AudioPrepare(const AudioPrepare& o) : Component(o), clips(o.clips) {}
};

}  // namespace engine
