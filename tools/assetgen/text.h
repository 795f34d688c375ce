// Text drawn with FreeType from Debian's DejaVu fonts, always onto an opaque fill
// (anti-aliased edges blend into the pixels already there, never into the key).
#pragma once

#include <string>

#include "image.h"

namespace assetgen {

enum class Font { Sans, SansBold, SerifBold, MonoBold };

bool initText();
void shutdownText();

// Width in pixels of `text` at `px` pixel height.
int textWidth(const std::string& text, Font font, int px);
// Draws with its baseline at y. Pixels under transparent background become `fallback`
// before blending so text never mixes with the key colour.
void drawText(Image& img, const std::string& text, Font font, int px, int x, int baseline, Rgb c,
              Rgb fallback = Rgb{0, 0, 0});
// Text with a hard 1-px (or thicker) dark outline, centred on cx.
void drawTextOutlined(Image& img, const std::string& text, Font font, int px, int cx, int baseline,
                      Rgb fill, Rgb edge, int edgeWidth);

}  // namespace assetgen
