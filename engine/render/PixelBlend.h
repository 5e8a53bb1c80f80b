#pragma once
// Row kernels blending one colour over 32-bit XRGB pixels, four at a time
// where the processor allows (the scalar forms give the same pixels).
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::PixelBlend {

// out = (dst * (256 - a') + colour * a') / 256 with a' = a + a / 128; alpha kept.
void Over(std::uint32_t* row, int count, Color color);
// The same with the pixels below taken from another row: out = Over(from).
void OverFrom(std::uint32_t* out, const std::uint32_t* from, int count, Color color);
// The pixels SDL gives when it copies a texture of this colour with its alpha
// modulated by fade (fade below 255): a faded fill meets faded cached corners
// without a seam.
void Faded(std::uint32_t* row, int count, Color color, std::uint8_t fade);

// The pixels SDL gives when it copies a flat texture of this colour as it is
// (no modulation): a see-through tile meets the corners of the same colour.
void Tile(std::uint32_t* row, int count, Color color);
// The pixels SDL gives when it copies a texture of one colour whose alpha is
// alpha[i] (the colour's own alpha already in it), its alpha modulated by
// fade (255: no modulation, the copy's plain path).
void Shape(std::uint32_t* row, const std::uint8_t* alpha, int count, Color color, std::uint8_t fade);

// The pixels SDL gives when it copies a row of an ARGB image (straight alpha)
// as it is, unscaled: its plain blend (opaque pixels copied, clear ones skipped).
void Image(std::uint32_t* row, const std::uint32_t* src, int count);
// The same copied with colour and alpha modulation tint, or scaled (SDL then
// blends every pixel as a modulated copy, white and opaque tint included).
void ImageModulated(std::uint32_t* row, const std::uint32_t* src, int count, Color tint);

// The same without vector instructions (tests compare the two).
void ImageScalar(std::uint32_t* row, const std::uint32_t* src, int count);
void ImageModulatedScalar(std::uint32_t* row, const std::uint32_t* src, int count, Color tint);
void TileScalar(std::uint32_t* row, int count, Color color);
void OverScalar(std::uint32_t* row, int count, Color color);
void OverFromScalar(std::uint32_t* out, const std::uint32_t* from, int count, Color color);
void FadedScalar(std::uint32_t* row, int count, Color color, std::uint8_t fade);

}  // namespace engine::PixelBlend
