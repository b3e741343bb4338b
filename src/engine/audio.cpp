/*
 * Passes sound requests to the backend port, scaled by the player's volumes, and stays silent
 * while no port is set. A source takes a number from the system, plays under it and reports its
 * own volume, so that a later change of the music volume can be worked out for each recorded
 * source.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

void AudioSystem::SetPort(AudioPort* port) {
  port_ = port;
  if (port_) port_->SetPaused(paused_);
}

void AudioSystem::PlayClipAtPoint(const std::string& clip, Vec3 /*position*/, float volume) {
  PlayOneShot(clip, volume);
}

void AudioSystem::PlayOneShot(const std::string& clip, float volume) {
  if (port_ && !clip.empty()) port_->PlayOneShot(clip, volume * effects_);
}

void AudioSystem::Prepare(const std::string& clip) {
  if (port_ && !clip.empty()) port_->Prepare(clip);
}

namespace {
// A volume that is not finite counts as full; 1.7 becomes 1 and -0.2 becomes 0.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }
}  // namespace

void AudioSystem::SetEffectsVolume(float volume) { effects_ = Unit(volume); }

void AudioSystem::SetMusicVolume(float volume) {
  music_ = Unit(volume);
  if (!port_) return;
  // The source's own volume is stored unscaled, so changes do not pile up: 0.5 at music volume 0.4
  // plays at 0.2.
  for (const auto& [source, own] : sources_) port_->SetSourceVolume(source, own * music_);
}

void AudioSystem::SourcePlaying(int source, float volume) { sources_[source] = volume; }

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  if (port_) port_->SetPaused(paused);
}

void AudioSource::Awake() {
  id_ = world().Audio().NewSourceId();
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (clip.empty()) return;
  if (id_ == 0) id_ = world().Audio().NewSourceId();
  playing_ = true;
  AudioSystem& audio = world().Audio();
  audio.SourcePlaying(id_, volume);
  if (auto* port = audio.port()) port->PlaySource(id_, clip, volume * audio.musicVolume(), loop);
}

void AudioSource::Stop() {
  playing_ = false;
  if (id_) world().Audio().SourceStopped(id_);
  if (auto* port = world().Audio().port(); port && id_) port->StopSource(id_);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  auto* port = world().Audio().port();
  // Without a port nothing tells when a clip ends, so it counts as playing until Stop.
  return port ? port->IsSourcePlaying(id_) : true;
}

void AudioSource::OnDestroy() { Stop(); }

void AudioPrepare::Awake() {
  for (const std::string& clip : clips) world().Audio().Prepare(clip);
}

}  // namespace engine
