#include "art/library.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "art/builtin.h"
#include "art/loudness.h"
#include "art/music.h"
#include "art/sound_levels.h"
#include "art/synth.h"

namespace art {
namespace {

template <class T>
struct Entry {
  std::function<T()> make;
  std::unique_ptr<const T> value;  // generated on first use
  unsigned version = 0;            // bumped on re-registration
};

template <class T>
class Table {
 public:
  void Register(const std::string& name, std::function<T()> make) {
    std::lock_guard lock(mu_);
    Entry<T>& e = entries_[name];
    // A pointer handed out before stays valid (with the old content): keep it alive.
    if (e.value) retired_.push_back(std::move(e.value));
    e.make = std::move(make);
    ++e.version;
  }

  const T* Find(const std::string& name) {
    std::function<T()> make;
    unsigned version;
    {
      std::lock_guard lock(mu_);
      auto it = entries_.find(name);
      if (it == entries_.end()) return nullptr;
      if (it->second.value) return it->second.value.get();
      make = it->second.make;
      version = it->second.version;
    }
    // Generated outside the lock, so a maker may look up other entries and different names
    // can be generated on different threads at once.
    auto made = std::make_unique<const T>(make ? make() : T{});
    std::lock_guard lock(mu_);
    Entry<T>& e = entries_[name];
    if (!e.value && e.version == version) e.value = std::move(made);
    if (!e.value) {
      // Re-registered while this one was being made: the newest recipe wins, made next time;
      // this caller still gets a valid (if superseded) result.
      retired_.push_back(std::move(made));
      return retired_.back().get();
    }
    return e.value.get();
  }

  std::optional<T> Make(const std::string& name) {
    std::function<T()> make;
    {
      std::lock_guard lock(mu_);
      auto it = entries_.find(name);
      if (it == entries_.end()) return std::nullopt;
      if (it->second.value) return *it->second.value;
      make = it->second.make;
    }
    return make ? make() : T{};
  }

  // Every entry is made again when next asked for.
  void Remake() {
    std::lock_guard lock(mu_);
    for (auto& [name, e] : entries_) {
      if (e.value) retired_.push_back(std::move(e.value));
      ++e.version;
    }
  }

  std::vector<std::string> Names() {
    std::lock_guard lock(mu_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, e] : entries_) out.push_back(name);
    return out;
  }

 private:
  std::mutex mu_;
  std::map<std::string, Entry<T>> entries_;
  std::vector<std::unique_ptr<const T>> retired_;
};

// A built-in clip at the loudness of its role, as heard at the volume the game plays it at. A
// tune is at its own level already: its stream plays it so.
Sound Levelled(const SoundRecipe& r) {
  Sound s = r.make();
  if (FindTuneScore(r.name)) return s;
  if (const SoundLevel* level = FindSoundLevel(r.name)) {
    double target = level->targetLufs;
    if (level->repeatHz > 0)  // the train reaches the target; scaling keeps the difference
      target -= loudness::MomentaryMax(AsHeard(*level, s.samples, s.sampleRate), s.sampleRate) -
                loudness::MomentaryMax(s.samples, s.sampleRate);
    loudness::FitLoudness(s.samples, s.sampleRate, level->playVolume, target, level->loop);
  }
  return s;
}

Table<Image>& Pictures() {
  static Table<Image>* table = [] {
    auto* t = new Table<Image>();  // never destroyed: pointers stay valid until exit
    for (const PictureRecipe& r : BuiltinPictures()) t->Register(r.name, r.make);
    return t;
  }();
  return *table;
}

Table<Sound>& Sounds() {
  static Table<Sound>* table = [] {
    auto* t = new Table<Sound>();
    for (const SoundRecipe& r : BuiltinSounds()) t->Register(r.name, [r] { return Levelled(r); });
    return t;
  }();
  return *table;
}

}  // namespace

std::shared_ptr<const Score> FindTuneScore(const std::string& name) {
  // Composed once each (a score is small), then shared by every stream and render.
  static const auto* scores = [] {
    auto* m = new std::map<std::string, std::shared_ptr<const Score>>();
    for (const TuneRecipe& t : BuiltinTunes())
      (*m)[t.name] = std::make_shared<const Score>(Compose(t.spec()));
    return m;
  }();
  auto it = scores->find(name);
  return it == scores->end() ? nullptr : it->second;
}

std::unique_ptr<TuneStream> OpenTune(const std::string& name, int rate) {
  auto score = FindTuneScore(name);
  if (!score || rate <= 0) return nullptr;
  return std::make_unique<TuneStream>(std::move(score), rate);
}

const Image* FindPicture(const std::string& name) { return Pictures().Find(name); }
const Sound* FindSound(const std::string& name) { return Sounds().Find(name); }

std::optional<Image> MakePicture(const std::string& name) { return Pictures().Make(name); }
std::optional<Sound> MakeSound(const std::string& name) { return Sounds().Make(name); }

void RegisterPicture(const std::string& name, std::function<Image()> make) {
  Pictures().Register(name, std::move(make));
}
void RegisterSound(const std::string& name, std::function<Sound()> make) {
  Sounds().Register(name, std::move(make));
}

void SetSoundRate(int rate) {
  if (rate <= 0 || rate == synth::Rate()) return;
  synth::SetRate(rate);
  Sounds().Remake();
}
int SoundRate() { return synth::Rate(); }

std::vector<std::string> PictureNames() { return Pictures().Names(); }
std::vector<std::string> SoundNames() { return Sounds().Names(); }

}  // namespace art
