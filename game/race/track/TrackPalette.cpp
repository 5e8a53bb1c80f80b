/*
 * Picks a track's fixed set of colours by comparing the backdrop name with one string after
 * another; the road and backdrop meshes are then drawn in them.
 */
#include "game/race/track/TrackPalette.h"

namespace game {

using engine::Color;

// Colours fill TrackPalette by position, from ground to clear, so reordering its fields would
// silently swap them. Names match exactly, case included: "Desert" falls through to the last
// return.
TrackPalette TrackPaletteFor(std::string_view b) {
    if (b == "desert")
        return {Color::Hex(0xe8c27e), Color::Hex(0xdcb06a), Color::Hex(0x4f9a5a), Color::Hex(0xa98e6b), Color::Hex(0x5d5a5e),
                Color::Hex(0xffffff), Color::Hex(0xd8452f), Color::Hex(0xfff3d6), Color::Hex(0x3a2c1c)};
    if (b == "snow")
        return {Color::Hex(0xeaf2fa), Color::Hex(0xdce8f4), Color::Hex(0x2f6b55), Color::Hex(0xb9cde0), Color::Hex(0x5a6472),
                Color::Hex(0xffffff), Color::Hex(0x3d8fd8), Color::Hex(0xffffff), Color::Hex(0x1d2a3a)};
    if (b == "city")
        return {Color::Hex(0x8d99a6), Color::Hex(0x9aa6b2), Color::Hex(0xd98b5f), Color::Hex(0x6c7a89), Color::Hex(0x353a44),
                Color::Hex(0xf7f7f7), Color::Hex(0xf2b705), Color::Hex(0xf5f5f5), Color::Hex(0x1e2228)};
    // The fourth colour, decorationAlt, lights the street lamps and, at low alpha, their glow.
    if (b == "night")
        return {Color::Hex(0x1f2a4d), Color::Hex(0x26335c), Color::Hex(0x15705a), Color::Hex(0xffd86b), Color::Hex(0x3a4160),
                Color::Hex(0xc9d1ff), Color::Hex(0x7a5cff), Color::Hex(0xe0e5ff), Color::Hex(0x0c1022)};
    // Here decorationAlt is the sea rather than a plant or roof.
    if (b == "beach")
        return {Color::Hex(0xf4dca6), Color::Hex(0xefd096), Color::Hex(0x3fae6a), Color::Hex(0x38b6d8), Color::Hex(0x5f6170),
                Color::Hex(0xffffff), Color::Hex(0xff7a59), Color::Hex(0xfff5d8), Color::Hex(0x1e6f8a)};
    if (b == "forest")
        return {Color::Hex(0x4c8c4a), Color::Hex(0x468345), Color::Hex(0x2c6a36), Color::Hex(0x1f5a2c), Color::Hex(0x4a4d55),
                Color::Hex(0xffffff), Color::Hex(0xe63946), Color::Hex(0xf6f6f6), Color::Hex(0x16301c)};
    // Serves "meadow" and unknown names alike, though BuildBackdropMesh draws trees and mown
    // stripes only for names it knows.
    return {Color::Hex(0x86c25e), Color::Hex(0x7cb856), Color::Hex(0x3f8f46), Color::Hex(0xffd95c), Color::Hex(0x4b4f5a),
            Color::Hex(0xffffff), Color::Hex(0xe84a3f), Color::Hex(0xffffff), Color::Hex(0x203a18)};
}

}  // namespace game
