#include "shell/random_soundtrack.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/world.h"

namespace shell {

void RandomSoundtrack::Awake() {
  auto* source = gameObject().GetComponent<engine::AudioSource>();
  if (!source || gameSoundtracks.empty()) return;
  // The scene gives at least three; a shorter list draws among what it has instead of reading
  // past its end.
  const int choices = std::min(3, static_cast<int>(gameSoundtracks.size()));
  source->clip = gameSoundtracks[static_cast<size_t>(world().Rng().Range(0, choices))];
  source->Play();
}

}  // namespace shell
