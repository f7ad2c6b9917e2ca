#include "uilib/LightBlend.h"

#include <algorithm>
#include <cstddef>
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

namespace {

#if defined(__SSE2__)
__m128i ColourSse2(uint32_t rgb) {
    const auto r = static_cast<short>((rgb >> 16) & 0xFF);
    const auto g = static_cast<short>((rgb >> 8) & 0xFF);
    const auto b = static_cast<short>(rgb & 0xFF);
    return _mm_set_epi16(255, r, g, b, 255, r, g, b);
}

// Four pixels' light in a colour: each weight times the colour's channels
// (alpha 255), divided by 255, in 16-bit lanes and packed back to bytes.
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

// One row from pixel first on: out = base + the light in colour to, less
// the light in colour from when kRecolour.
template <bool kRecolour>
void Row(const uint32_t* base, const uint8_t* weight, int first, int count, uint32_t from,
         uint32_t to, uint32_t* out) {
    int i = first;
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

#if defined(__x86_64__)
__attribute__((target("avx2"), always_inline)) inline __m256i ColourAvx2(uint32_t rgb) {
    const auto r = static_cast<short>((rgb >> 16) & 0xFF);
    const auto g = static_cast<short>((rgb >> 8) & 0xFF);
    const auto b = static_cast<short>(rgb & 0xFF);
    return _mm256_set_epi16(255, r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b);
}

// Eight pixels' weights, each four times over in 16-bit lanes: pixels 0, 1,
// 4 and 5 in one half, 2, 3, 6 and 7 in the other, so that packing the two
// back to bytes (which works within 128-bit lanes) puts the pixels in order.
struct WeightsAvx2 {
    __m256i near;
    __m256i far;
};

__attribute__((target("avx2"), always_inline)) inline WeightsAvx2 SpreadAvx2(const uint8_t* w8) {
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w8));
    const __m128i near = _mm_set_epi8(5, 5, 5, 5, 4, 4, 4, 4, 1, 1, 1, 1, 0, 0, 0, 0);
    const __m128i far = _mm_set_epi8(7, 7, 7, 7, 6, 6, 6, 6, 3, 3, 3, 3, 2, 2, 2, 2);
    return {_mm256_cvtepu8_epi16(_mm_shuffle_epi8(w, near)),
            _mm256_cvtepu8_epi16(_mm_shuffle_epi8(w, far))};
}

// Eight pixels' light in a colour, as LightSse2. (t * 257) >> 16 is
// (t + (t >> 8)) >> 8 for every t below 65536.
__attribute__((target("avx2"), always_inline)) inline __m256i LightAvx2(const WeightsAvx2& w,
                                                                        __m256i colour) {
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i k257 = _mm256_set1_epi16(257);
    const __m256i near =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(w.near, colour), half), k257);
    const __m256i far =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(w.far, colour), half), k257);
    return _mm256_packus_epi16(near, far);
}

// Rows of count pixels, eight pixels at a time.
template <bool kRecolour>
__attribute__((target("avx2"))) void RowsAvx2(const uint32_t* base, std::ptrdiff_t baseStride,
                                              const uint8_t* weight, int count, int rows,
                                              uint32_t from, uint32_t to, uint32_t* out,
                                              std::ptrdiff_t outStride) {
    const __m256i toColour = ColourAvx2(to);
    const __m256i fromColour = ColourAvx2(from);
    for (int r = 0; r < rows; ++r) {
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            const WeightsAvx2 w = SpreadAvx2(weight + i);
            __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i));
            if (kRecolour) {
                pixels = _mm256_subs_epu8(pixels, LightAvx2(w, fromColour));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                                _mm256_adds_epu8(pixels, LightAvx2(w, toColour)));
        }
        if (i < count) {
            // The last one to seven pixels in one more step, through masks.
            const int rest = count - i;
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest),
                                                    _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            uint8_t w8[8] = {};
            std::memcpy(w8, weight + i, static_cast<std::size_t>(rest));
            const WeightsAvx2 w = SpreadAvx2(w8);
            __m256i pixels = _mm256_maskload_epi32(reinterpret_cast<const int*>(base + i), mask);
            if (kRecolour) {
                pixels = _mm256_subs_epu8(pixels, LightAvx2(w, fromColour));
            }
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), mask,
                                   _mm256_adds_epu8(pixels, LightAvx2(w, toColour)));
        }
        base += baseStride;
        weight += count;
        out += outStride;
    }
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Rows of count pixels: out = base + the light in colour to, less the light
// in colour from when kRecolour. The weights' rows follow one another.
template <bool kRecolour>
void Kernel(const uint32_t* base, std::ptrdiff_t baseStride, const uint8_t* weight, int count,
            int rows, uint32_t from, uint32_t to, uint32_t* out, std::ptrdiff_t outStride) {
#if defined(__x86_64__)
    if (HasAvx2()) {
        RowsAvx2<kRecolour>(base, baseStride, weight, count, rows, from, to, out, outStride);
        return;
    }
#endif
    for (int r = 0; r < rows; ++r) {
        Row<kRecolour>(base, weight, 0, count, from, to, out);
        base += baseStride;
        weight += count;
        out += outStride;
    }
}

}  // namespace

void ComposeLight(const uint32_t* base, const uint8_t* weight, int count, uint32_t rgb,
                  uint32_t* out) {
    Kernel<false>(base, count, weight, count, 1, 0, rgb, out, count);
}

void RecolourLight(const uint8_t* weight, int count, int rows, uint32_t from, uint32_t to,
                   uint32_t* pixels, std::ptrdiff_t stride) {
    Kernel<true>(pixels, stride, weight, count, rows, from, to, pixels, stride);
}

}  // namespace DuiLib
