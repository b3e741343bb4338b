#include "backend/sdl/pixel_blend.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORBELIA_BLEND_AVX2 1
#endif

namespace backend::sdl {

namespace {

// SDL's blit for this case works in whole bytes with a shift where a division by 255 would be
// exact: colour s * a / 256 + d * (255 - a) / 256, alpha sA * 255 / 256 + dA * (255 - a) / 256,
// each term rounded down; a pixel of alpha 0 leaves the surface as it is, one of 255 is copied.
std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const std::uint32_t ia = 255 - a;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= (((sc * a) >> 8) + ((dc * ia) >> 8)) << shift;
  }
  return out | ((((a * 255) >> 8) + (((d >> 24) * ia) >> 8)) << 24);
}

#if defined(ORBELIA_BLEND_AVX2)
// The four-pixel loop below, eight at a time where the processor has AVX2: each half of a
// register is one of its registers. BlendWide8 takes two pixels of each half, 16 bits a channel.
__attribute__((target("avx2"))) __m256i BlendWide8(__m256i sp, __m256i dp) {
  const __m256i alphaLanes =
      _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sp, _MM_SHUFFLE(3, 3, 3, 3)),
                                           _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i sm = _mm256_srli_epi16(_mm256_mullo_epi16(sp, _mm256_or_si256(a, alphaLanes)), 8);
  const __m256i dm =
      _mm256_srli_epi16(_mm256_mullo_epi16(dp, _mm256_xor_si256(a, _mm256_set1_epi16(255))), 8);
  return _mm256_add_epi16(sm, dm);
}

// Returns how many pixels it blended: a multiple of eight.
__attribute__((target("avx2"))) int BlendRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i alpha = _mm256_srli_epi32(sp, 24);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    const __m256i full = _mm256_cmpeq_epi32(alpha, opaque);
    auto* at = reinterpret_cast<__m256i*>(d + i);
    if (_mm256_movemask_epi8(full) == -1) {
      _mm256_storeu_si256(at, sp);
      continue;
    }
    const __m256i dp = _mm256_loadu_si256(at);
    const __m256i mixed = _mm256_packus_epi16(
        BlendWide8(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero)),
        BlendWide8(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero)));
    const __m256i kept =
        _mm256_or_si256(_mm256_and_si256(clear, dp), _mm256_andnot_si256(clear, mixed));
    _mm256_storeu_si256(
        at, _mm256_or_si256(_mm256_and_si256(full, sp), _mm256_andnot_si256(full, kept)));
  }
  return i;
}
#endif

void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
#if defined(ORBELIA_BLEND_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) i = BlendRowAvx2(d, s, n);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i all = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i opaque = _mm_set1_epi32(255);
  const auto half = [&](__m128i sp, __m128i dp) {
    // Each pixel's alpha in its four lanes; the alpha lane itself takes 255 from the source.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sp, _MM_SHUFFLE(3, 3, 3, 3)),
                                          _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i sm = _mm_srli_epi16(_mm_mullo_epi16(sp, _mm_or_si128(a, alphaLanes)), 8);
    const __m128i dm = _mm_srli_epi16(_mm_mullo_epi16(dp, _mm_xor_si128(a, all)), 8);
    return _mm_add_epi16(sm, dm);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i alpha = _mm_srli_epi32(sp, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    const __m128i full = _mm_cmpeq_epi32(alpha, opaque);
    auto* at = reinterpret_cast<__m128i*>(d + i);
    if (_mm_movemask_epi8(full) == 0xFFFF) {
      _mm_storeu_si128(at, sp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(at);
    const __m128i mixed =
        _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                         half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
    const __m128i kept = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, mixed));
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(full, sp), _mm_andnot_si128(full, kept)));
  }
#endif
  for (; i < n; ++i) d[i] = BlendPixel(s[i], d[i]);
}

}  // namespace

void BlendOver(SDL_Surface* dst, const SDL_Rect& clip, int atX, int atY, const std::uint32_t* src,
               int srcW, int srcH) {
  if (!dst || !src || dst->format->BytesPerPixel != 4) return;
  const int x0 = std::max({atX, clip.x, 0}), y0 = std::max({atY, clip.y, 0});
  const int x1 = std::min({atX + srcW, clip.x + clip.w, dst->w});
  const int y1 = std::min({atY + srcH, clip.y + clip.h, dst->h});
  if (x1 <= x0 || y1 <= y0) return;
  const bool lock = SDL_MUSTLOCK(dst);
  if (lock && SDL_LockSurface(dst) != 0) return;
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                 std::ptrdiff_t(y) * dst->pitch);
    BlendRow(row + x0, src + std::ptrdiff_t(y - atY) * srcW + (x0 - atX), x1 - x0);
  }
  if (lock) SDL_UnlockSurface(dst);
}

bool BlendsLikeSdl(Uint32 surfaceFormat) {
  static std::map<Uint32, bool> known;  // the window's format, tried once
  if (const auto it = known.find(surfaceFormat); it != known.end()) return it->second;
  // Every alpha, in rows of colours from a small generator, over a surface of the same spread;
  // a width that leaves four pixels after the eights and three after the fours.
  constexpr int kW = 263, kH = 48;
  std::vector<std::uint32_t> src(std::size_t(kW) * kH), under(src.size());
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::size_t i = std::size_t(y) * kW + x;
      src[i] = (std::uint32_t(x % 256) << 24) | (next() >> 8);
      under[i] = next();
    }
  bool same = false;
  SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, surfaceFormat);
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, surfaceFormat);
  SDL_Renderer* r = sdl ? SDL_CreateSoftwareRenderer(sdl) : nullptr;
  SDL_Texture* t =
      r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH)
        : nullptr;
  if (t && ours && sdl->format->BytesPerPixel == 4 && sdl->pitch == kW * 4 &&
      ours->pitch == kW * 4) {
    SDL_UpdateTexture(t, nullptr, src.data(), kW * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::memcpy(sdl->pixels, under.data(), under.size() * 4);
    std::memcpy(ours->pixels, under.data(), under.size() * 4);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderFlush(r);
    BlendOver(ours, SDL_Rect{0, 0, kW, kH}, 0, 0, src.data(), kW, kH);
    same = std::memcmp(sdl->pixels, ours->pixels, under.size() * 4) == 0;
  }
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  if (ours) SDL_FreeSurface(ours);
  if (sdl) SDL_FreeSurface(sdl);
  known[surfaceFormat] = same;
  return same;
}

}  // namespace backend::sdl
