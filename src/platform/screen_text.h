// Letters from the game's own font picture, for what is drawn over the game:
// the settings screen, the level editor, the counter and the captions of
// loading pictures.
#pragma once
#include <cstdint>

#include "platform/renderer.h"

// Cell advance: the cells are a little wider than the letters' outlines, a
// pixel of overlap keeps words together.
constexpr int32_t kSmallLetter = 11, kLargeLetter = 19;

// The colour that asks for the font's own letters for the chosen row's amber
// plate (dark ink smoothed into the amber), drawn as they are.
constexpr uint32_t kTextOnPlate = 0x01FFFFFF;

// Draws `text` with its top left at (x, y), tinted by colour, as far as the
// screen's right edge; characters outside printable ASCII leave a space.
void drawScreenText(RenderHost* host, TextureSlot font, int32_t x, int32_t y, const char* text,
                    uint32_t colour, bool large = false);
int32_t screenTextWidth(const char* text, bool large = false);
// A solid box of any size, tinted by colour, from the white square of the
// settings screen's panel picture.
void fillScreenBox(RenderHost* host, TextureSlot panel, int32_t x, int32_t y, int32_t w, int32_t h,
                   uint32_t colour);
