#include "backend/sdl/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "art/library.h"
#include "backend/sdl/audio_device.h"
#include "backend/sdl/clip_convert.h"
#include "backend/sdl/stderr_capture.h"
#include "engine/log.h"

namespace backend::sdl {
namespace {

// Sources (music, loops) get channels of their own so that a burst of one-shots never cuts them.
constexpr int kSourceChannels = 16;
constexpr int kOneShotChannels = 48;
constexpr int kOneShotGroup = 1;
// Copies of one clip that may sound at once: a burst stays a burst without piling up.
constexpr int kCopiesOfAClip = 4;
constexpr int kGiveWayMs = 25;  // the fade of a copy that gives way

constexpr int kRequestedRate = 44100;  // the device may choose its own (48 kHz, often)

// Opens the device with the driver's own diagnostics moved to the log file: without a sound
// card the ALSA library prints eight lines before SDL reports the failure in one.
int OpenAudio() {
  StderrCapture chatter;
  const int result = Mix_OpenAudio(kRequestedRate, AUDIO_S16SYS, 2, 1024);
  for (const std::string& line : chatter.Finish()) engine::LogDetail("audio driver: " + line);
  return result;
}

int MixVolume(float volume) {
  if (!(volume > 0.f)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

Mixer::Mixer() : oneShots_(kSourceChannels, kOneShotChannels, kCopiesOfAClip) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log(std::string("audio unavailable (SDL: ") + SDL_GetError() + "); running silent");
    return;
  }
  subsystem_ = true;
  OpenDevice();
}

Mixer::~Mixer() {
  CloseDevice();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::OpenDevice() {
  if (OpenAudio() != 0) {
    engine::Log(std::string("audio unavailable (SDL_mixer: ") + Mix_GetError() +
                "); running silent");
    return false;
  }
  int channels = 0;
  if (Mix_QuerySpec(&frequency_, &format_, &channels) == 0) {
    engine::Log(std::string("audio unavailable (SDL_mixer: ") + Mix_GetError() +
                "); running silent");
    Mix_CloseAudio();
    return false;
  }
  channels_ = channels;
  open_ = true;
  deviceName_ = DefaultDeviceName();
  // Sounds are made at the device's rate, so none needs resampling.
  art::SetSoundRate(frequency_);
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  Mix_ReserveChannels(kSourceChannels);
  Mix_GroupChannels(kSourceChannels, kSourceChannels + kOneShotChannels - 1, kOneShotGroup);
  channelSource_.assign(kSourceChannels, 0);
  sourceChannel_.clear();
  channelsPaused_ = false;
  return true;
}

int ProbeAudioDeviceRate() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (OpenAudio() == 0) {
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) rate = 0;
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return rate;
}

void Mixer::CloseDevice() {
  if (!open_) return;
  // Channels read the clips' buffers: stop them before anything is freed. The clips are in this
  // device's format, so they go with it.
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : clips_)
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  clips_.clear();
  Mix_CloseAudio();
  open_ = false;
}

std::string Mixer::DefaultDeviceName() {
  char* name = nullptr;
  SDL_AudioSpec spec;
  if (SDL_GetDefaultAudioInfo(&name, &spec, 0) != 0 || !name) return "";
  std::string out = name;
  SDL_free(name);
  return out;
}

void Mixer::DeviceAdded() {
  // A device that is not the new default changes nothing.
  if (!subsystem_ || (open_ && DefaultDeviceName() == deviceName_)) return;
  MoveToDefaultDevice();
}

void Mixer::DeviceRemoved() {
  if (subsystem_ && open_) MoveToDefaultDevice();
}

void Mixer::MoveToDefaultDevice() {
  CloseDevice();
  if (!OpenDevice()) return;  // silent until a device comes back, as with none at the start
  engine::Log("audio moved to " + (deviceName_.empty() ? std::string("the default device")
                                                       : "\"" + deviceName_ + "\""));
  // The music goes on where it is; one-shots in flight are over.
  const auto sources = sources_;
  for (const auto& [source, s] : sources)
    if (s.loop) PlaySource(source, s.clip, s.volume, true);
  ApplyPause();
}

std::size_t Mixer::HeldBytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, clip] : clips_) bytes += clip.pcm.size();
  return bytes;
}

Mix_Chunk* Mixer::FindChunk(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.chunk;
  if (unknownClips_.contains(name)) return nullptr;
  // Made for the mixer alone: its converted copy is the one the process holds.
  const std::optional<art::Sound> sound = art::MakeSound(name);
  if (!sound || sound->samples.empty() || sound->sampleRate <= 0) {
    unknownClips_.insert(name);
    engine::Log("no sound named \"" + name + "\"; it stays silent");
    return nullptr;
  }
  // Mono float at the clip's rate -> the device's format, once.
  Clip clip;
  clip.pcm = ConvertClip(sound->samples, sound->sampleRate, format_, channels_, frequency_);
  if (!clip.pcm.empty())
    clip.chunk = Mix_QuickLoad_RAW(clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
  if (!clip.chunk) {
    unknownClips_.insert(name);
    engine::Log("cannot convert sound \"" + name + "\"");
    return nullptr;
  }
  // The vector's heap buffer does not move when the Clip is moved into the map.
  Mix_Chunk* chunk = clip.chunk;
  clips_.emplace(name, std::move(clip));
  return chunk;
}

void Mixer::PlayOneShot(const std::string& clip, float volume) {
  if (!open_ || paused()) return;  // a one-shot heard after the pause would be out of place
  Mix_Chunk* chunk = FindChunk(clip);
  if (!chunk) return;
  const auto [channel, fadeOut] = oneShots_.Take(chunk, [](int c) { return Mix_Playing(c) != 0; });
  if (fadeOut >= 0) Mix_FadeOutChannel(fadeOut, kGiveWayMs);
  // The channel is idle (or about to be replaced), so its volume can be set before it starts.
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MixVolume(volume));
  Mix_PlayChannel(channel, chunk, 0);
}

int Mixer::ChannelForSource(int source) {
  if (auto it = sourceChannel_.find(source); it != sourceChannel_.end()) return it->second;
  int channel = -1;
  for (int c = 0; c < kSourceChannels && channel < 0; ++c)
    if (channelSource_[c] == 0) channel = c;
  // Otherwise take over a channel whose source has finished.
  for (int c = 0; c < kSourceChannels && channel < 0; ++c)
    if (!Mix_Playing(c)) channel = c;
  if (channel < 0) {
    if (!loggedNoSourceChannel_)
      engine::Log("more than 16 sound sources play at once; extra ones stay silent");
    loggedNoSourceChannel_ = true;
    return -1;
  }
  if (channelSource_[channel] != 0) sourceChannel_.erase(channelSource_[channel]);
  channelSource_[channel] = source;
  sourceChannel_[source] = channel;
  return channel;
}

void Mixer::PlaySource(int source, const std::string& clip, float volume, bool loop) {
  sources_[source] = {clip, volume, loop};
  if (!open_) return;
  Mix_Chunk* chunk = FindChunk(clip);
  if (!chunk) return;
  const int channel = ChannelForSource(source);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  if (paused()) {
    // Start it paused; at volume 0 until then so no mixing pass can be heard in between.
    Mix_Volume(channel, 0);
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    Mix_Pause(channel);
    Mix_Volume(channel, MixVolume(volume));
  } else {
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
  }
}

void Mixer::StopSource(int source) {
  sources_.erase(source);
  if (!open_) return;
  auto it = sourceChannel_.find(source);
  if (it == sourceChannel_.end()) return;
  Mix_HaltChannel(it->second);
  channelSource_[it->second] = 0;
  sourceChannel_.erase(it);
}

void Mixer::SetSourceVolume(int source, float volume) {
  if (auto it = sources_.find(source); it != sources_.end()) it->second.volume = volume;
  if (!open_) return;
  if (auto it = sourceChannel_.find(source); it != sourceChannel_.end())
    Mix_Volume(it->second, MixVolume(volume));
}

bool Mixer::IsSourcePlaying(int source) const {
  if (!open_) return false;
  auto it = sourceChannel_.find(source);
  return it != sourceChannel_.end() && Mix_Playing(it->second) != 0;  // paused counts as playing
}

void Mixer::SetEnginePaused(bool paused) {
  enginePaused_ = paused;
  ApplyPause();
}

void Mixer::SetSuspended(bool suspended) {
  suspended_ = suspended;
  ApplyPause();
}

void Mixer::ApplyPause() {
  if (!open_ || paused() == channelsPaused_) return;
  channelsPaused_ = paused();
  if (channelsPaused_)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace backend::sdl
