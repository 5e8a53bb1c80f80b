/*
 * Blends one colour, or a row of source pixels, over rows of 32-bit pixels. A kernel first works
 * out the terms that stay the same for the whole row, then AVX2 code takes groups of eight where
 * the processor has it, SSE2 code takes groups of four, and a scalar loop finishes the rest. One
 * row can pass through all three, so they must round alike, or a seam would show where one hands
 * over to the next. Three roundings are in use: Over adds its terms before one shift by 8, the
 * plain blend shifts each term by itself, and the modulated blend divides by 255. Shape has no
 * arithmetic of its own: it builds source pixels and sends them through the image kernels.
 */
#include "engine/render/PixelBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time where the processor has AVX2 (asked once, at run time).
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 forms need the target attribute and __builtin_cpu_supports, both GNU extensions, hence
// the __GNUC__ test. Without this macro the SSE2 loops take the row from its start.
#define LANELOOP_AVX2 1
#endif

namespace engine::PixelBlend {
namespace {

// Holds the parts of the Over blend that do not depend on the screen. With keep at most 256 and
// colours at most 255, d * keep + add never passes 255 * 256 = 65280, so the vector forms can hold
// it in unsigned 16-bit lanes.
struct OverTerms {
    std::uint32_t keep;
    std::uint32_t add[3];  // blue, green, red times a'
};

// Stretches alpha from 0..255 to 0..256, so that a shift by 8 can stand in for the division: 127
// stays 127, 128 becomes 129 and 255 becomes 256. Opaque then keeps exactly 0 of the screen, and
// clear keeps 256/256 of it.
OverTerms OverFor(Color c) {
    const std::uint32_t a = c.a + (c.a >> 7u);
    return {256 - a, {c.b * a, c.g * a, c.r * a}};
}

// What SDL's modulated blend adds of the source (premultiplied) and keeps of the screen.
struct FadedTerms {
    std::uint32_t alpha;
    std::uint32_t src[4];  // blue, green, red, alpha
};

// Folds fade into the alpha first and multiplies the colours by the result, rounding down both
// times. For alpha 200 and fade 128, a = 25600 / 255 = 100, and a red of 50 becomes 5000 / 255 =
// 19. The order matters, since other roundings would give other pixels.
FadedTerms FadedFor(Color c, std::uint8_t fade) {
    const std::uint32_t a = (static_cast<std::uint32_t>(c.a) * fade) / 255;
    return {a, {(c.b * a) / 255, (c.g * a) / 255, (c.r * a) / 255, a}};
}

// x / 255 for 0 <= x < 65535, as vector lanes do it.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Reads each pixel before writing it, so row and from may be the same. The top byte comes through
// from the source row untouched, and a count of zero or less does nothing.
void OverTail(std::uint32_t* row, const std::uint32_t* from, int count, const OverTerms& t) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = from[i];
        std::uint32_t out = p & 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            const std::uint32_t d = (p >> (8 * ch)) & 0xFFu;
            // Both terms are summed before the shift, so their fractions can carry into the
            // result. The sum is at most 65280, which leaves at most 255 and cannot spill into the
            // next channel.
            out |= ((d * t.keep + t.add[ch]) >> 8) << (8 * ch);
        }
        row[i] = out;
    }
}

// Unlike OverTail, this blends the alpha byte too, as the fourth channel.
void FadedTail(std::uint32_t* row, int count, const FadedTerms& t) {
    const std::uint32_t keep = 255 - t.alpha;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = row[i];
        std::uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            const std::uint32_t d = (p >> (8 * ch)) & 0xFFu;
            // The source part is at most alpha and the screen part at most 255 - alpha, so the sum
            // fits in a byte and needs no clamp.
            out |= (t.src[ch] + Div255(keep * d)) << (8 * ch);
        }
        row[i] = out;
    }
}

// SDL's plain blend of a source pixel with alpha a (0 < a < 255): each
// channel s * a / 256 + d * (255 - a) / 256, each term rounded down; the
// alpha lane takes the source's alpha times 255 the same way.
constexpr std::uint32_t PlainBlend(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    std::uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const std::uint32_t sc = (s >> (8 * ch)) & 0xFFu;
        const std::uint32_t dc = (d >> (8 * ch)) & 0xFFu;
        out |= (((sc * (ch == 3 ? 255u : a)) >> 8) + ((dc * (255 - a)) >> 8)) << (8 * ch);
    }
    return out;
}

// Expects a source whose alpha is neither 0 nor 255, because PlainBlend is not exact at those
// ends.
void TileTail(std::uint32_t* row, int count, std::uint32_t source) {
    for (int i = 0; i < count; ++i) row[i] = PlainBlend(source, row[i]);
}

// Packs alpha into the top byte and blue into the lowest, the order in which the vector lanes are
// laid out. The casts come before the shifts because an alpha of 128 or more shifted by 24 would
// not fit a signed int.
std::uint32_t ArgbOf(Color c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

}  // namespace

// Settles the two ends before blending: a clear colour leaves the row alone and an opaque one
// overwrites it, alpha byte included.
void TileScalar(std::uint32_t* row, int count, Color color) {
    if (color.a == 0) return;
    if (color.a == 255) {
        for (int i = 0; i < count; ++i) row[i] = ArgbOf(color);
        return;
    }
    TileTail(row, count, ArgbOf(color));
}

void Shape(std::uint32_t* row, const std::uint8_t* alpha, int count, Color color, std::uint8_t fade) {
    // The colour's own alpha is masked off, since alpha[i] already contains it and takes its place
    // in the top byte.
    const std::uint32_t rgb = ArgbOf(color) & 0xFFFFFFu;
    // SDL's copy of an image of one colour: blended by the image kernels, a
    // stretch at a time (faded, it is the modulated copy with the fade as alpha).
    const Color tint{255, 255, 255, fade};
    // A fixed buffer on the stack avoids an allocation for each row. 64 is a multiple of 8, so
    // only the last stretch can leave pixels for the smaller loops: a count of 150 goes as 64, 64
    // and 22.
    std::uint32_t pixels[64];
    for (int done = 0; done < count; done += 64) {
        const int n = std::min(64, count - done);
        for (int i = 0; i < n; ++i) pixels[i] = (static_cast<std::uint32_t>(alpha[done + i]) << 24) | rgb;
        // The two paths round differently, the plain one by 256 and the modulated one by 255, so a
        // fade of 255 must not be sent through ImageModulated.
        if (fade == 255) Image(row + done, pixels, n);
        else ImageModulated(row + done, pixels, n, tint);
    }
}

void ImageScalar(std::uint32_t* row, const std::uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t a = s >> 24;
        if (a == 0) continue;
        // Opaque pixels are copied whole because PlainBlend would darken them by a step.
        row[i] = a == 255 ? s : PlainBlend(s, row[i]);
    }
}

// Follows a fixed order: alpha is modulated, colour is tinted, colour is multiplied by alpha, then
// the screen's share is added. Each step rounds down, so merging two of them could change a pixel.
// Red 200 with tint 128 and alpha 128 over 100 goes 100, then 50, then 50 + 12700 / 255 = 99.
void ImageModulatedScalar(std::uint32_t* row, const std::uint32_t* src, int count, Color tint) {
    const bool coloured = tint.r != 255 || tint.g != 255 || tint.b != 255;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        std::uint32_t a = s >> 24;
        if (tint.a != 255) a = a * tint.a / 255;
        // Tested after the modulation, so a faint pixel whose alpha rounds down to 0 is skipped as
        // well: alpha 1 with a tint alpha of 128 gives 128 / 255 = 0.
        if (a == 0) continue;
        if (a == 255 && !coloured) {
            row[i] = s;  // nothing of the screen is kept, nothing of the source changed
            continue;
        }
        std::uint32_t r = (s >> 16) & 0xFFu;
        std::uint32_t g = (s >> 8) & 0xFFu;
        std::uint32_t b = s & 0xFFu;
        if (coloured) {
            r = r * tint.r / 255;
            g = g * tint.g / 255;
            b = b * tint.b / 255;
        }
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
        }
        const std::uint32_t keep = 255 - a;
        const std::uint32_t p = row[i];
        r += keep * ((p >> 16) & 0xFFu) / 255;
        g += keep * ((p >> 8) & 0xFFu) / 255;
        b += keep * (p & 0xFFu) / 255;
        // An opaque screen stays opaque here: for alpha 128 this is 128 + 127 * 255 / 255 = 255.
        // The plain blend gives 127 + 126 = 253 for the same input.
        const std::uint32_t al = a + keep * (p >> 24) / 255;
        row[i] = (al << 24) | (r << 16) | (g << 8) | b;
    }
}

void OverScalar(std::uint32_t* row, int count, Color color) { OverTail(row, row, count, OverFor(color)); }

void OverFromScalar(std::uint32_t* out, const std::uint32_t* from, int count, Color color) {
    OverTail(out, from, count, OverFor(color));
}

// Blends in place by passing the row as its own source, which OverFrom allows because it loads
// each group before storing it.
void Over(std::uint32_t* row, int count, Color color) { OverFrom(row, row, count, color); }

void FadedScalar(std::uint32_t* row, int count, Color color, std::uint8_t fade) {
    FadedTail(row, count, FadedFor(color, fade));
}

#if defined(__SSE2__)

#if defined(LANELOOP_AVX2)

// The answer is kept in a function static, which C++ initialises once even when several threads
// arrive together. The AVX2 functions must be called only after this returns true, as their
// instructions would fault on a processor without them.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

// The vector forms below, eight pixels a step; each returns how many pixels it did.
__attribute__((target("avx2"))) int OverAvx2(std::uint32_t* row, const std::uint32_t* from, int count, const OverTerms& t) {
    const auto k = static_cast<short>(t.keep);
    // The lanes run blue, green, red, alpha from the lowest byte up. Values above 32767 turn
    // negative as short but keep their bits, and both the low 16 bits of a product and the logical
    // shift treat them as unsigned.
    const __m256i keep = _mm256_setr_epi16(k, k, k, 256, k, k, k, 256, k, k, k, 256, k, k, k, 256);
    const auto b = static_cast<short>(t.add[0]), g = static_cast<short>(t.add[1]), r = static_cast<short>(t.add[2]);
    const __m256i add = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        // Unpacking works inside each 128-bit half, so lo holds pixels 0, 1, 4, 5 and hi holds 2,
        // 3, 6, 7. The pack below works by halves too, which puts the pixels back in order without
        // a permute.
        const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), keep), add), 8);
        const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), keep), add), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

__attribute__((target("avx2"))) int FadedAvx2(std::uint32_t* row, int count, const FadedTerms& t) {
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - t.alpha));
    const auto b = static_cast<short>(t.src[0]), g = static_cast<short>(t.src[1]), r = static_cast<short>(t.src[2]),
               a = static_cast<short>(t.src[3]);
    const __m256i src = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    // This is Div255 on sixteen lanes, followed by the source term. The largest product, 65025,
    // grows to 65025 + 1 + 254 = 65280, so the 16-bit sum does not wrap. A lambda is a function of
    // its own and so carries the target attribute itself.
    auto lanes = [&](__m256i v) __attribute__((target("avx2"))) {
        const __m256i x = _mm256_mullo_epi16(v, keep);
        return _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8), src);
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i),
                            _mm256_packus_epi16(lanes(_mm256_unpacklo_epi8(p, zero)), lanes(_mm256_unpackhi_epi8(p, zero))));
    }
    return i;
}

__attribute__((target("avx2"))) int ImageModulatedAvx2(std::uint32_t* row, const std::uint32_t* src, int count, Color tint) {
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i ff = _mm256_set1_epi16(255);
    const __m256i full = _mm256_set1_epi32(255);
    // All ones in each pixel's alpha lane and zero in its colour lanes, to choose between two
    // multipliers in blend.
    const __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i tintLanes = _mm256_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r,
                                                tint.a, tint.b, tint.g, tint.r, tint.a);
    auto div255 = [&](__m256i x) __attribute__((target("avx2"))) {
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
    };
    auto blend = [&](__m256i s, __m256i d) __attribute__((target("avx2"))) {
        // The tint comes first because the alpha spread out on the next line must be the modulated
        // one.
        if (tinted) s = div255(_mm256_mullo_epi16(s, tintLanes));
        // Copies lane 3, the alpha, over all four lanes of its pixel. The low shuffle serves the
        // first pixel of each 128-bit half and the high shuffle the second.
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // Colour lanes are multiplied by alpha, the alpha lane by 255, so that the division by 255
        // gives the alpha back unchanged.
        const __m256i times = _mm256_or_si256(_mm256_andnot_si256(alphaLane, a), _mm256_and_si256(alphaLane, ff));
        return _mm256_add_epi16(div255(_mm256_mullo_epi16(s, times)), div255(_mm256_mullo_epi16(d, _mm256_sub_epi16(ff, a))));
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        // A mask of -1 means that all 32 bytes matched, so the skip needs all eight pixels clear.
        // A mixed group goes through blend, which leaves its clear pixels as they were.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        if (!tinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, full)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        const __m256i lo = blend(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = blend(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Needs an alpha from 1 to 254, which Tile ensures by sending both ends to TileScalar. The source
// terms arrive already shifted, as two pixels' worth of lanes, and are repeated in both halves.
__attribute__((target("avx2"))) int TileAvx2(std::uint32_t* row, int count, __m128i add128, short keepValue) {
    const __m256i add = _mm256_broadcastsi128_si256(add128);
    const __m256i keep = _mm256_set1_epi16(keepValue);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        // The screen's term is shifted before the source's is added, as in PlainBlend. With alpha
        // 128, source 201 and screen 100 that gives 100 + 49 = 149, while adding first would give
        // 38428 >> 8 = 150.
        const __m256i lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), keep), 8), add);
        const __m256i hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), keep), 8), add);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Uniform groups take a short way: eight opaque pixels are stored straight and eight clear ones
// skipped, without loading the screen. Other groups are blended whole and then corrected pixel by
// pixel through the masks.
__attribute__((target("avx2"))) int ImageAvx2(std::uint32_t* row, const std::uint32_t* src, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i ff = _mm256_set1_epi16(255);
    const __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    auto blend = [&](__m256i s, __m256i d) __attribute__((target("avx2"))) {
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m256i times = _mm256_or_si256(_mm256_andnot_si256(alphaLane, a), _mm256_and_si256(alphaLane, ff));
        return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, times), 8),
                                _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(ff, a)), 8));
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i opaque = _mm256_cmpeq_epi32(a, full);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), s);
            continue;
        }
        if (_mm256_movemask_epi8(clear) == -1) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        const __m256i mixed = _mm256_packus_epi16(blend(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                                  blend(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        // Picks the source for opaque pixels, the screen for clear ones and the blend for the
        // others. The blend cannot serve all three, since dividing by 256 loses a step at both
        // ends.
        const __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(opaque, s), _mm256_and_si256(clear, d)),
                                            _mm256_andnot_si256(_mm256_or_si256(opaque, clear), mixed));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), out);
    }
    return i;
}

#endif

// The row may be the same as from, but one that starts a few pixels further on in the same memory
// would be read back already blended. For 15 pixels on an AVX2 machine, 8 go there, 4 through the
// loop below and 3 to OverTail.
void OverFrom(std::uint32_t* row, const std::uint32_t* from, int count, Color color) {
    const OverTerms t = OverFor(color);
    // Lanes of two pixels: blue, green, red, alpha each; alpha kept (times 256, shifted back).
    const auto k = static_cast<short>(t.keep);
    const __m128i keep = _mm_setr_epi16(k, k, k, 256, k, k, k, 256);
    const auto b = static_cast<short>(t.add[0]), g = static_cast<short>(t.add[1]), r = static_cast<short>(t.add[2]);
    const __m128i add = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
#if defined(LANELOOP_AVX2)
    if (HasAvx2()) i = OverAvx2(row, from, count, t);
#endif
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i lo = _mm_unpacklo_epi8(p, zero);
        __m128i hi = _mm_unpackhi_epi8(p, zero);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, keep), add), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, keep), add), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
    OverTail(row + i, from + i, count - i, t);
}

void Faded(std::uint32_t* row, int count, Color color, std::uint8_t fade) {
    const FadedTerms t = FadedFor(color, fade);
    const auto k = static_cast<short>(255 - t.alpha);
    const __m128i keep = _mm_set1_epi16(k);
    const auto b = static_cast<short>(t.src[0]), g = static_cast<short>(t.src[1]), r = static_cast<short>(t.src[2]),
               a = static_cast<short>(t.src[3]);
    const __m128i src = _mm_setr_epi16(b, g, r, a, b, g, r, a);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    // The SSE2 twin of the lambda in FadedAvx2; a change to one belongs in the other and in
    // FadedTail as well.
    auto lanes = [&](__m128i v) {
        const __m128i x = _mm_mullo_epi16(v, keep);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(q, src);
    };
    int i = 0;
#if defined(LANELOOP_AVX2)
    if (HasAvx2()) i = FadedAvx2(row, count, t);
#endif
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i lo = lanes(_mm_unpacklo_epi8(p, zero));
        const __m128i hi = lanes(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
    FadedTail(row + i, count - i, t);
}

void Tile(std::uint32_t* row, int count, Color color) {
    // The vector loops have no exact answer for these two alphas, so the scalar form handles them
    // before any terms are worked out.
    if (color.a == 0 || color.a == 255) {
        TileScalar(row, count, color);
        return;
    }
    const std::uint32_t source = ArgbOf(color);
    const std::uint32_t a = color.a;
    // The source's terms are the same for every pixel.
    const auto sb = static_cast<short>((color.b * a) >> 8), sg = static_cast<short>((color.g * a) >> 8),
               sr = static_cast<short>((color.r * a) >> 8), sa = static_cast<short>((a * 255) >> 8);
    const __m128i add = _mm_setr_epi16(sb, sg, sr, sa, sb, sg, sr, sa);
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
#if defined(LANELOOP_AVX2)
    if (HasAvx2()) i = TileAvx2(row, count, add, static_cast<short>(255 - a));
#endif
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), keep), 8), add);
        const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), keep), 8), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
    TileTail(row + i, count - i, source);
}

void Image(std::uint32_t* row, const std::uint32_t* src, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i ff = _mm_set1_epi16(255);
    // The alpha lane takes the source's alpha times 255, the colour lanes their own times alpha.
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto blend = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i times = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, ff));
        const __m128i fromSource = _mm_srli_epi16(_mm_mullo_epi16(s, times), 8);
        const __m128i fromScreen = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(ff, a)), 8);
        return _mm_add_epi16(fromSource, fromScreen);
    };
    int i = 0;
#if defined(LANELOOP_AVX2)
    if (HasAvx2()) i = ImageAvx2(row, src, count);
#endif
    // After the AVX2 loop at most one group of four is left, so this loop runs in full only where
    // AVX2 is not used.
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i opaque = _mm_cmpeq_epi32(a, full);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        const int opaqueBits = _mm_movemask_epi8(opaque);
        if (opaqueBits == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), s);
            continue;
        }
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        // The masks are all ones or all zeros for each pixel, so the three parts never overlap and
        // can be joined with or.
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d)),
                                         _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), out);
    }
    ImageScalar(row + i, src + i, count - i);
}

void ImageModulated(std::uint32_t* row, const std::uint32_t* src, int count, Color tint) {
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i ff = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i tintLanes = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    // Exact for products of two bytes, and in particular x * 255 comes back as x. That is why this
    // kernel needs no masks for mixed groups, unlike Image.
    auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
    // The same steps as the scalar form, none of them skipped: each gives the
    // pixel unchanged where it would have been skipped (clear, or opaque and untinted).
    auto blend = [&](__m128i s, __m128i d) {
        if (tinted) s = div255(_mm_mullo_epi16(s, tintLanes));
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i times = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, ff));
        return _mm_add_epi16(div255(_mm_mullo_epi16(s, times)), div255(_mm_mullo_epi16(d, _mm_sub_epi16(ff, a))));
    };
    int i = 0;
#if defined(LANELOOP_AVX2)
    if (HasAvx2()) i = ImageModulatedAvx2(row, src, count, tint);
#endif
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        // Clear pixels leave the screen as it is, tinted or not.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        // The direct store is right only without a tint, since a tint would still change the
        // colour or alpha of opaque pixels.
        if (!tinted) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), s);
                continue;
            }
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
    ImageModulatedScalar(row + i, src + i, count - i, tint);
}

#else

// Without SSE2 the public names lead straight to the scalar forms, so callers need no test of
// their own.
void Image(std::uint32_t* row, const std::uint32_t* src, int count) { ImageScalar(row, src, count); }

void ImageModulated(std::uint32_t* row, const std::uint32_t* src, int count, Color tint) {
    ImageModulatedScalar(row, src, count, tint);
}

void OverFrom(std::uint32_t* out, const std::uint32_t* from, int count, Color color) { OverFromScalar(out, from, count, color); }

void Tile(std::uint32_t* row, int count, Color color) { TileScalar(row, count, color); }

void Faded(std::uint32_t* row, int count, Color color, std::uint8_t fade) { FadedScalar(row, count, color, fade); }

#endif

}  // namespace engine::PixelBlend
