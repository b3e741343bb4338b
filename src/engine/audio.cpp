#include "engine/audio.h"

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
  if (port_ && !clip.empty()) port_->PlayOneShot(clip, volume);
}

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
  if (auto* port = world().Audio().port()) port->PlaySource(id_, clip, volume, loop);
}

void AudioSource::Stop() {
  playing_ = false;
  if (auto* port = world().Audio().port(); port && id_) port->StopSource(id_);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  auto* port = world().Audio().port();
  return port ? port->IsSourcePlaying(id_) : true;
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
