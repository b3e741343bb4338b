#include "backend/sdl/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "art/library.h"
#include "art/loudness.h"
#include "art/music.h"
#include "art/sound_levels.h"
#include "backend/sdl/audio_device.h"
#include "backend/sdl/browser_sound.h"
#include "backend/sdl/stderr_capture.h"
#include "engine/log.h"

namespace backend::sdl {
namespace {

// Sources (music, loops) get channels of their own so that a burst of one-shots never cuts them.
constexpr int kSourceChannels = 16;
constexpr int kOneShotChannels = 48;
constexpr int kOneShotGroup = 1;
// Copies of one clip that may sound at once: a burst stays a burst without piling up. Three
// copies stand 5 dB over one; a run of near misses at four stood 3 LU over the loudest effect.
constexpr int kCopiesOfAClip = 3;
constexpr int kGiveWayMs = 25;  // the fade of a copy that gives way
// Starts of one clip closer than this are one voice: the ear hears two starts under about 20 ms
// apart as one sound, only louder (the same frame asking twice, or the next at 60 Hz); two
// frames apart they are two.
constexpr double kMergeSeconds = 0.02;
// No pile-up of one-shots louder than this (momentary, as played; the loudest single effect
// is -20 LUFS): a new one gives way as far as it must.
constexpr double kPileUpCeiling = -17.5;

// A clip's loudest 400 ms at this volume, from its role's level; nothing for a clip without one.
std::optional<double> PlayedLufs(const std::string& clip, float volume) {
  const art::SoundLevel* level = art::FindSoundLevel(clip);
  if (!level || level->loop || !(volume > 0) || !(level->playVolume > 0)) return std::nullopt;
  return level->targetLufs + 20 * std::log10(double(volume) / double(level->playVolume));
}

constexpr int kRequestedRate = 44100;  // the device may choose its own (48 kHz, often)

// Opens the device with the driver's own diagnostics moved to the log file: without a sound
// card the ALSA library prints eight lines before SDL reports the failure in one.
int OpenAudio() {
  StderrCapture chatter;
  const int result = Mix_OpenAudio(kRequestedRate, AUDIO_S16SYS, 2, 1024);
  for (const std::string& line : chatter.Finish()) engine::LogDetail("audio driver: " + line);
  return result;
}

// The silent chunk a streamed tune's channel loops: long enough that a device block seldom
// wraps round it.
constexpr int kSilenceFrames = 16384;

int MixVolume(float volume) {
  if (!(volume > 0.f)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

struct Mixer::Stream {
  std::unique_ptr<art::TuneStream> tune;
  std::uint16_t format;
  int channels;
  std::vector<float> mono;  // the block being written, sized ahead so the callback seldom allocates
};

Mixer::Mixer() : oneShots_(kSourceChannels, kOneShotChannels, kCopiesOfAClip, kMergeSeconds) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log(std::string("audio unavailable (SDL: ") + SDL_GetError() + "); running silent");
    return;
  }
  subsystem_ = true;
#ifdef __EMSCRIPTEN__
  // A browser lets a page make sound only after the player's first tap or key, and warns of an
  // audio context made before: the page allows it then (kBrowserSoundAllowed, and a device
  // added), and what was asked to play meanwhile starts.
#else
  OpenDevice();
#endif
}

Mixer::~Mixer() {
  maker_.reset();  // waits for the clip in hand, which may be converting with SDL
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
  Mix_HaltChannel(-1);  // also takes every stream's effect off its channel
  streams_.clear();
  if (silence_) Mix_FreeChunk(silence_);
  silence_ = nullptr;
  silencePcm_.clear();
  for (auto& [name, clip] : clips_)
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  clips_.clear();
  // What the worker makes for this device is no good for the next: the loops ask again there.
  for (auto& [source, s] : sources_) s.waiting = false;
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
#ifdef __EMSCRIPTEN__
  // SDL tells of the browser's output at once; the page allows sound at the first gesture.
  if (!SDL_GetHintBoolean(kBrowserSoundAllowed, SDL_FALSE)) return;
#endif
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
  Ask(name);
  return nullptr;
}

void Mixer::Ask(const std::string& name) {
  if (!open_ || unknownClips_.contains(name)) return;
  if (!maker_) maker_ = std::make_unique<SoundMaker>();
  maker_->Request(name, DeviceFormat());
}

void Mixer::Prepare(const std::string& clip) {
  if (!open_ || clip.empty() || clips_.contains(clip)) return;
  if (CanStream(clip)) return;  // nothing to make: the score is played as it sounds
  askedAhead_.insert(clip);
  Ask(clip);
}

void Mixer::TakeMadeClips() {
  if (!maker_) return;
  for (MadeClip& made : maker_->TakeDone()) {
    if (!open_) continue;  // the device went; whatever plays on the next one asks again
    const std::string name = made.name;
    if (made.format != DeviceFormat()) {
      Ask(name);  // made for a device that has gone since
      continue;
    }
    Mix_Chunk* chunk = Hold(std::move(made));
    for (auto& [source, s] : sources_) {
      if (!s.waiting || s.clip != name) continue;
      s.waiting = false;
      if (chunk) StartSource(source, chunk);
    }
  }
}

void Mixer::FinishClips() {
  if (!maker_) return;
  // A clip made for a device that went is asked for again: wait for that one too.
  do {
    maker_->WaitAll();
    TakeMadeClips();
  } while (maker_->AnyPending());
}

Mix_Chunk* Mixer::Hold(MadeClip made) {
  if (!made.known) {
    unknownClips_.insert(made.name);
    engine::Log("no sound named \"" + made.name + "\"; it stays silent");
    return nullptr;
  }
  Clip clip;
  clip.pcm = std::move(made.pcm);
  if (!clip.pcm.empty())
    clip.chunk = Mix_QuickLoad_RAW(clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
  if (!clip.chunk) {
    unknownClips_.insert(made.name);
    engine::Log("cannot convert sound \"" + made.name + "\"");
    return nullptr;
  }
  // The vector's heap buffer does not move when the Clip is moved into the map.
  Mix_Chunk* chunk = clip.chunk;
  clips_.emplace(made.name, std::move(clip));
  return chunk;
}

void Mixer::PlayOneShot(const std::string& clip, float volume) {
  if (!open_ || paused()) return;  // a one-shot heard after the pause would be out of place
  Mix_Chunk* chunk = FindChunk(clip);
  if (!chunk) {
    askedAhead_.insert(clip);  // not heard this once; kept for the next
    return;
  }
  const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
  const auto [channel, fadeOut, merged] =
      oneShots_.Take(chunk, now, [](int c) { return Mix_Playing(c) != 0; });
  if (merged) {  // the copy just started is this one, at the louder of the two volumes
    Mix_Volume(channel, std::max(Mix_Volume(channel, -1), MixVolume(volume)));
    return;
  }
  if (fadeOut >= 0) Mix_FadeOutChannel(fadeOut, kGiveWayMs);
  // The channel is idle (or about to be replaced), so its volume can be set before it starts.
  Mix_HaltChannel(channel);
  oneShotLufs_.resize(std::size_t(kOneShotChannels), art::loudness::kSilent);
  const auto slot = [](int c) { return std::size_t(c - kSourceChannels); };
  if (const std::optional<double> lufs = PlayedLufs(clip, volume)) {
    std::vector<double> sounding;
    for (int c = kSourceChannels; c < kSourceChannels + kOneShotChannels; ++c)
      if (c != channel && c != fadeOut && Mix_Playing(c)) sounding.push_back(oneShotLufs_[slot(c)]);
    const float gain = HeadroomGain(*lufs, sounding, kPileUpCeiling);
    volume *= gain;
    oneShotLufs_[slot(channel)] = *lufs + 20 * std::log10(double(gain));
  } else {
    oneShotLufs_[slot(channel)] = art::loudness::kSilent;
  }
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
  // Whatever the source played before stops now, even when the new clip comes later.
  if (auto it = sourceChannel_.find(source); it != sourceChannel_.end())
    Mix_HaltChannel(it->second);
  EndStream(source);
  if (loop && CanStream(clip))
    StartStream(source);
  else if (Mix_Chunk* chunk = FindChunk(clip))
    StartSource(source, chunk);
  else if (maker_ && maker_->Pending(clip))
    sources_[source].waiting = true;
}

void Mixer::StartSource(int source, Mix_Chunk* chunk) {
  const Source& s = sources_.at(source);
  const int channel = ChannelForSource(source);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  if (paused()) {
    // Start it paused; at volume 0 until then so no mixing pass can be heard in between.
    Mix_Volume(channel, 0);
    Mix_PlayChannel(channel, chunk, s.loop ? -1 : 0);
    Mix_Pause(channel);
    Mix_Volume(channel, MixVolume(s.volume));
  } else {
    Mix_Volume(channel, MixVolume(s.volume));
    Mix_PlayChannel(channel, chunk, s.loop ? -1 : 0);
  }
}

void Mixer::StopSource(int source) {
  if (auto it = sources_.find(source); it != sources_.end()) {
    const Source stopped = it->second;
    sources_.erase(it);
    // A tune nobody waits for any more is not made, unless the worker has it in hand already.
    bool wanted = askedAhead_.contains(stopped.clip);
    for (const auto& [other, s] : sources_)
      wanted = wanted || (s.waiting && s.clip == stopped.clip);
    if (stopped.waiting && !wanted && maker_) maker_->Cancel(stopped.clip);
  }
  if (!open_) return;
  auto it = sourceChannel_.find(source);
  if (it == sourceChannel_.end()) return;
  Mix_HaltChannel(it->second);
  EndStream(source);
  channelSource_[it->second] = 0;
  sourceChannel_.erase(it);
}

bool Mixer::CanStream(const std::string& clip) const {
  return open_ && (format_ == AUDIO_S16SYS || format_ == AUDIO_F32SYS) && channels_ > 0 &&
         art::FindTuneScore(clip) != nullptr;
}

void Mixer::StartStream(int source) {
  const Source& s = sources_.at(source);
  const int channel = ChannelForSource(source);
  if (channel < 0) return;
  if (!silence_) {
    const int bytes = format_ == AUDIO_F32SYS ? 4 : 2;
    silencePcm_.assign(std::size_t(kSilenceFrames) * std::size_t(channels_ * bytes), 0);
    silence_ = Mix_QuickLoad_RAW(silencePcm_.data(), static_cast<Uint32>(silencePcm_.size()));
    if (!silence_) return;
  }
  Mix_HaltChannel(channel);
  auto stream = std::make_unique<Stream>();
  stream->tune = art::OpenTune(s.clip, frequency_);
  stream->format = format_;
  stream->channels = channels_;
  stream->mono.resize(8192);
  // The chunk is silence, so nothing is heard until the effect plays the score; the effect comes
  // last, so that no block of the score is rendered before the channel is heard.
  Mix_Volume(channel, MixVolume(s.volume));
  Mix_PlayChannel(channel, silence_, -1);
  if (paused()) Mix_Pause(channel);
  if (Mix_RegisterEffect(channel, &Mixer::StreamEffect, nullptr, stream.get()) == 0) {
    engine::Log("cannot stream \"" + s.clip + "\" (SDL_mixer: " + Mix_GetError() + ")");
    Mix_HaltChannel(channel);
    return;
  }
  streams_[source] = std::move(stream);
}

void Mixer::EndStream(int source) {
  // Its channel is halted already, which took the effect off under the audio lock: the
  // callback has let go of it.
  streams_.erase(source);
}

void Mixer::StreamEffect(int /*channel*/, void* stream, int len, void* udata) {
  auto& s = *static_cast<Stream*>(udata);
  const int bytes = s.format == AUDIO_F32SYS ? 4 : 2;
  const auto frames = std::size_t(len / (bytes * s.channels));
  if (s.mono.size() < frames) s.mono.resize(frames);
  s.tune->Render(s.mono.data(), frames);
  if (s.format == AUDIO_F32SYS) {
    auto* out = static_cast<float*>(stream);
    for (std::size_t f = 0; f < frames; ++f)
      for (int c = 0; c < s.channels; ++c) *out++ = s.mono[f];
  } else {
    auto* out = static_cast<std::int16_t*>(stream);
    for (std::size_t f = 0; f < frames; ++f) {
      const auto v =
          static_cast<std::int16_t>(std::lround(std::clamp(s.mono[f], -1.f, 1.f) * 32767.f));
      for (int c = 0; c < s.channels; ++c) *out++ = v;
    }
  }
}

void Mixer::SetSourceVolume(int source, float volume) {
  if (auto it = sources_.find(source); it != sources_.end()) it->second.volume = volume;
  if (!open_) return;
  if (auto it = sourceChannel_.find(source); it != sourceChannel_.end())
    Mix_Volume(it->second, MixVolume(volume));
}

bool Mixer::IsSourcePlaying(int source) const {
  if (!open_) return false;
  // Asked to play and waiting for its clip: it plays as soon as the clip is made.
  if (auto s = sources_.find(source); s != sources_.end() && s->second.waiting) return true;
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
