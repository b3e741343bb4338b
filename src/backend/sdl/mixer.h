#pragma once
// SDL2_mixer behind the engine's audio port. Internal to the SDL backend.
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend/sdl/one_shot_channels.h"
#include "backend/sdl/sound_maker.h"

namespace art {
class TuneStream;
}

namespace backend::sdl {

class Mixer {
 public:
  // Opens the audio device; when that fails it logs one line and every call below does nothing.
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  bool available() const { return open_; }
  // A built-in tune is played from its score as it sounds: the audio callback renders each block
  // as the device asks for it, so a tune of minutes holds no minutes of samples.
  // Clips are made on a worker (see SoundMaker), so no call here waits for one. A source asked
  // to play a clip not made yet starts once it is (and counts as playing meanwhile); a one-shot
  // whose clip is not made yet is not heard that once. A one-shot heard late would no longer
  // match what it marks, and making even a short one here would cost the frame its time: the
  // scenes ask for their clips ahead instead, and the next play sounds.
  void Prepare(const std::string& clip);
  // Takes what the worker has made and starts the sources waiting for it: once a frame.
  void TakeMadeClips();
  // Waits for every clip asked for, then takes them: for tests and tools, never for a frame.
  void FinishClips();
  // The clips held (each once, converted to the device's format) and their bytes.
  int HeldClips() const { return static_cast<int>(clips_.size()); }
  std::size_t HeldBytes() const;

  void PlayOneShot(const std::string& clip, float volume);
  void PlaySource(int source, const std::string& clip, float volume, bool loop);
  void StopSource(int source);
  void SetSourceVolume(int source, float volume);
  bool IsSourcePlaying(int source) const;
  // Two independent reasons to be silent; channels resume only when neither holds.
  void SetEnginePaused(bool paused);
  void SetSuspended(bool suspended);
  // SDL's device events: sound moves to the default output device without a restart, the music
  // going on; with no device left it stays silent until one comes.
  void DeviceAdded();
  void DeviceRemoved();
  const std::string& deviceName() const { return deviceName_; }

 private:
  struct Clip {
    std::vector<std::uint8_t> pcm;  // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  bool OpenDevice();
  void CloseDevice();
  void MoveToDefaultDevice();
  static std::string DefaultDeviceName();
  // The clip held, or nullptr after asking the worker for it (when the name is not known bad).
  Mix_Chunk* FindChunk(const std::string& name);
  void Ask(const std::string& name);
  ClipFormat DeviceFormat() const { return {format_, channels_, frequency_}; }
  Mix_Chunk* Hold(MadeClip made);
  void StartSource(int source, Mix_Chunk* chunk);
  int ChannelForSource(int source);
  void ApplyPause();
  bool paused() const { return enginePaused_ || suspended_; }
  // A tune streamed on the source's channel: a silent looping chunk whose every block the
  // channel's effect fills from the score. Only for a device format the effect can write.
  struct Stream;
  bool CanStream(const std::string& clip) const;
  void StartStream(int source);
  void EndStream(int source);
  static void StreamEffect(int channel, void* stream, int len, void* udata);

  bool subsystem_ = false;
  bool open_ = false;
  std::string deviceName_;
  struct Source {
    std::string clip;
    float volume;
    bool loop;
    bool waiting = false;  // for its clip to be made
  };
  std::unordered_map<int, Source> sources_;  // what each source was asked to play
  int frequency_ = 0, channels_ = 0;
  std::uint16_t format_ = 0;
  bool enginePaused_ = false, suspended_ = false, channelsPaused_ = false;
  std::unordered_map<std::string, Clip> clips_;
  std::unordered_set<std::string> unknownClips_;  // logged once each
  std::unordered_set<std::string> askedAhead_;    // prepared or missed by a one-shot: kept
  std::unique_ptr<SoundMaker> maker_;
  std::unordered_map<int, int> sourceChannel_;  // engine source id -> reserved channel
  std::vector<int> channelSource_;              // reserved channel -> source id, 0 = none
  OneShotChannels oneShots_;
  std::vector<double> oneShotLufs_;  // per one-shot channel: what it was started at, as played
  std::unordered_map<int, std::unique_ptr<Stream>> streams_;  // by source; the callback's own
  std::vector<std::uint8_t> silencePcm_;
  Mix_Chunk* silence_ = nullptr;
  bool loggedNoSourceChannel_ = false;
};

}  // namespace backend::sdl
