/*
 * Builds each named clip as WAV bytes in memory and writes it to disk. ExportSounds sets the rate
 * before the first lookup, skips missing or empty sounds, and stops with 1 at the first failed
 * write, leaving earlier files in place.
 */
#include "app/sound_export.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

#include "art/library.h"
#include "platform/safe_file.h"

namespace app {
namespace {

void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// A canonical RIFF/WAVE file, 16-bit PCM, one channel: what the mixer makes of the clip.
std::string Wav(const art::Sound& s) {
  const auto dataBytes = std::uint32_t(s.samples.size() * 2);
  std::string out = "RIFF";
  // The size counts what follows the first 8 bytes: 100 samples give 200 data bytes, a field of
  // 236 and a 244-byte file.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, std::uint32_t(s.sampleRate), 4);
  Put(out, std::uint32_t(s.sampleRate) * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, dataBytes, 4);
  out.reserve(out.size() + dataBytes);
  for (float x : s.samples) {
    // Clamping first keeps an overdriven sample from wrapping: 1.5 becomes 32767, not a negative
    // value.
    const long v = std::lround(std::clamp(x, -1.f, 1.f) * 32767.f);
    Put(out, std::uint32_t(std::int16_t(v)) & 0xFFFF, 2);
  }
  return out;
}

}  // namespace

int ExportSounds(const std::string& folder, int rate) {
  art::SetSoundRate(rate);
  for (const std::string& name : art::SoundNames()) {
    const art::Sound* s = art::FindSound(name);
    if (!s || s->samples.empty()) continue;
    const std::string path = folder + "/" + name + ".wav";
    std::string error;
    if (!platform::WriteFileAtomically(path, Wav(*s), &error)) {
      std::cerr << "orbelia: --export-sounds: " << error << "\n";
      return 1;
    }
    std::cout << path << " (" << s->sampleRate << " Hz, " << s->Seconds() << " s)\n";
  }
  return 0;
}

}  // namespace app
