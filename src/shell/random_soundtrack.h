#pragma once
// Background music: one of the first three tracks, chosen at random, played by the audio source
// on the same object.
#include <string>
#include <vector>

#include "engine/component.h"

namespace shell {

class RandomSoundtrack final : public engine::Behaviour<RandomSoundtrack> {
 public:
  std::vector<std::string> gameSoundtracks;  // clip names; scene

  void Awake() override;
};

}  // namespace shell
