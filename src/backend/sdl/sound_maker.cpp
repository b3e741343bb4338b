/*
 * Runs one worker thread, started on demand, that turns sound names into converted clips. A name
 * goes into pending_, waits in queue_, passes through the worker's hands into done_, and leaves
 * pending_ when the main thread takes or cancels it. mu_ guards queue_, done_, inHand_ and stop_;
 * pending_ needs no lock because the worker does not touch it.
 */
#include "backend/sdl/sound_maker.h"

#include <SDL.h>

#include <algorithm>

#include "art/library.h"
#include "backend/sdl/clip_convert.h"

namespace backend::sdl {

SoundMaker::~SoundMaker() {
  Stop();
  if (worker_.joinable()) worker_.join();
}

void SoundMaker::Stop() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  doneCv_.notify_all();
}

void SoundMaker::Request(const std::string& name, ClipFormat format) {
  if (!pending_.insert(name).second) return;
  {
    std::lock_guard lock(mu_);
    if (stop_) return;
    queue_.push_back({name, format});
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  wake_.notify_one();
}

bool SoundMaker::Cancel(const std::string& name) {
  if (!pending_.contains(name)) return false;
  std::lock_guard lock(mu_);
  auto it =
      std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
  if (it == queue_.end()) return false;  // in hand, or made and not taken yet
  queue_.erase(it);
  pending_.erase(name);
  return true;
}

std::vector<MadeClip> SoundMaker::TakeDone() {
  std::vector<MadeClip> out;
  {
    std::lock_guard lock(mu_);
    out.swap(done_);
  }
  for (const MadeClip& c : out) pending_.erase(c.name);
  return out;
}

void SoundMaker::WaitAll() {
  std::unique_lock lock(mu_);
  // inHand_ is tested as well as the queue, because the last job has already left queue_ while its
  // clip is still being made.
  doneCv_.wait(lock, [this] { return (queue_.empty() && inHand_ == 0) || stop_; });
}

void SoundMaker::Work() {
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++inHand_;
    // The lock is released while the clip is synthesised and converted, so Request, Cancel and
    // TakeDone do not wait for that work on the main thread.
    lock.unlock();
    MadeClip made;
    made.name = job.name;
    made.format = job.format;
    {
      // Made for the mixer alone: the float samples last only until they are converted.
      const std::optional<art::Sound> sound = art::MakeSound(job.name);
      if (sound && !sound->samples.empty() && sound->sampleRate > 0) {
        made.known = true;
        made.pcm = ConvertClip(sound->samples, sound->sampleRate, job.format.format,
                               job.format.channels, job.format.rate);
      }
    }
    lock.lock();
    --inHand_;
    if (!stop_) done_.push_back(std::move(made));
    doneCv_.notify_all();
  }
}

}  // namespace backend::sdl
