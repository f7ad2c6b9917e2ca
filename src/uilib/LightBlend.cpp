#include "uilib/LightBlend.h"

#include <algorithm>

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DuiLib {
namespace {

// v / 255 rounded to nearest, for v up to 255 * 255.
inline uint32_t Div255(uint32_t v) {
    const uint32_t t = v + 128;
    return (t + (t >> 8)) >> 8;
}

// over plus every channel of under times f / (255 * 255), rounded to
// nearest, with its alpha held to at most limit and its colours to at most
// its alpha.
inline uint32_t AddScaled(uint32_t over, uint32_t under, uint32_t f, uint32_t limit) {
    constexpr uint64_t kSquare = 255 * 255;
    uint32_t channels[4];
    for (int c = 0; c < 4; ++c) {
        const uint64_t scaled = (((under >> (8 * c)) & 0xFF) * f + kSquare / 2) / kSquare;
        channels[c] = ((over >> (8 * c)) & 0xFF) + static_cast<uint32_t>(scaled);
    }
    channels[3] = std::min(channels[3], limit);
    uint32_t out = channels[3] << 24;
    for (int c = 0; c < 3; ++c) {
        out |= std::min(channels[c], channels[3]) << (8 * c);
    }
    return out;
}

// The colour times the weight, alpha 255 times the weight.
inline uint32_t LightPixel(uint32_t weight, uint32_t rgb) {
    return Div255(weight * 255) << 24 | Div255(weight * ((rgb >> 16) & 0xFF)) << 16 |
           Div255(weight * ((rgb >> 8) & 0xFF)) << 8 | Div255(weight * (rgb & 0xFF));
}

}  // namespace

void LightBase(const uint32_t* under, const uint32_t* over, const uint8_t* shape, int count,
               int opacity, uint32_t* base, uint8_t* weight) {
    for (int i = 0; i < count; ++i) {
        const uint32_t lightAlpha = Div255(shape[i] * static_cast<uint32_t>(opacity));
        const uint32_t clear = 255 - (over[i] >> 24);
        weight[i] = static_cast<uint8_t>(Div255(lightAlpha * clear));
        base[i] = AddScaled(over[i], under[i], (255 - lightAlpha) * clear, 255u - weight[i]);
    }
}

#if defined(__x86_64__)
namespace {

// Sixteen weights times the colour's channels, divided by 255.
__attribute__((target("avx2"), always_inline)) inline __m256i ScaledAvx2(__m128i w, __m256i colour,
                                                                         __m256i half) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(w), colour), half);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"), always_inline)) inline __m256i ColourAvx2(uint32_t rgb) {
    const auto r = static_cast<short>((rgb >> 16) & 0xFF);
    const auto g = static_cast<short>((rgb >> 8) & 0xFF);
    const auto b = static_cast<short>(rgb & 0xFF);
    return _mm256_set_epi16(255, r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b);
}

// Eight pixels' light in a colour: each weight times the colour's channels
// (alpha 255), divided by 255, in 16-bit lanes and packed back to bytes.
__attribute__((target("avx2"), always_inline)) inline __m256i LightAvx2(__m128i w, __m256i colour) {
    const __m256i half = _mm256_set1_epi16(128);
    // Each of four weights four times over, for pixels 0-3 and 4-7.
    const __m128i firstFour = _mm_set_epi8(3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0);
    const __m128i lastFour = _mm_set_epi8(7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4);
    const __m256i packed =
        _mm256_packus_epi16(ScaledAvx2(_mm_shuffle_epi8(w, firstFour), colour, half),
                            ScaledAvx2(_mm_shuffle_epi8(w, lastFour), colour, half));
    // The pack works within 128-bit halves: put the pixels back in order.
    return _mm256_permute4x64_epi64(packed, 0xD8);
}

// Eight pixels at a time: out = base + the light in colour to, less the
// light in colour from when kRecolour. Returns how many pixels it did.
template <bool kRecolour>
__attribute__((target("avx2"))) int KernelAvx2(const uint32_t* base, const uint8_t* weight,
                                               int count, uint32_t from, uint32_t to,
                                               uint32_t* out) {
    const __m256i toColour = ColourAvx2(to);
    const __m256i fromColour = ColourAvx2(from);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight + i));
        __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i));
        if (kRecolour) {
            pixels = _mm256_subs_epu8(pixels, LightAvx2(w, fromColour));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_adds_epu8(pixels, LightAvx2(w, toColour)));
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}  // namespace
#endif

namespace {

#if defined(__SSE2__)
__m128i ColourSse2(uint32_t rgb) {
    const auto r = static_cast<short>((rgb >> 16) & 0xFF);
    const auto g = static_cast<short>((rgb >> 8) & 0xFF);
    const auto b = static_cast<short>(rgb & 0xFF);
    return _mm_set_epi16(255, r, g, b, 255, r, g, b);
}

// Four pixels' light in a colour, as LightAvx2.
__m128i LightSse2(int w4, __m128i colour) {
    const __m128i half = _mm_set1_epi16(128);
    auto scaled = [&](__m128i w) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(w, colour), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i w16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(w4), _mm_setzero_si128());
    const __m128i w2 = _mm_unpacklo_epi16(w16, w16);  // w0 w0 w1 w1 w2 w2 w3 w3
    return _mm_packus_epi16(scaled(_mm_unpacklo_epi32(w2, w2)), scaled(_mm_unpackhi_epi32(w2, w2)));
}
#endif

// out = base + the light in colour to, less the light in colour from when
// kRecolour, for count pixels.
template <bool kRecolour>
void Kernel(const uint32_t* base, const uint8_t* weight, int count, uint32_t from, uint32_t to,
            uint32_t* out) {
    int i = 0;
#if defined(__x86_64__)
    if (HasAvx2()) {
        i = KernelAvx2<kRecolour>(base, weight, count, from, to, out);
    }
#endif
#if defined(__SSE2__)
    const __m128i toColour = ColourSse2(to);
    const __m128i fromColour = ColourSse2(from);
    for (; i + 4 <= count; i += 4) {
        int w4 = 0;
        std::memcpy(&w4, weight + i, sizeof w4);
        __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        if (kRecolour) {
            pixels = _mm_subs_epu8(pixels, LightSse2(w4, fromColour));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_adds_epu8(pixels, LightSse2(w4, toColour)));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t pixel = kRecolour ? base[i] - LightPixel(weight[i], from) : base[i];
        out[i] = pixel + LightPixel(weight[i], to);
    }
}

}  // namespace

void ComposeLight(const uint32_t* base, const uint8_t* weight, int count, uint32_t rgb,
                  uint32_t* out) {
    Kernel<false>(base, weight, count, 0, rgb, out);
}

void RecolourLight(const uint8_t* weight, int count, uint32_t from, uint32_t to, uint32_t* pixels) {
    Kernel<true>(pixels, weight, count, from, to, pixels);
}

}  // namespace DuiLib
