// The header of a BMP picture, checked before anything is decoded: a picture
// from a custom world may claim any size, and the decoder would try to
// allocate whatever it claims.
#pragma once
#include <cstdint>
#include <string>

// The largest picture the game accepts, well above any it draws (2048 x 512).
constexpr int32_t kMaxPictureFileSide = 4096;
constexpr int64_t kMaxPicturePixels = int64_t{4096} * 2048;
// Enough of the file to hold every header this check reads.
constexpr int kPictureHeaderBytes = 54;

// True when the header describes a picture of sane size whose pixel data the
// file is long enough to hold; otherwise false with the reason in *why.
bool checkPictureHeader(const uint8_t* head, int headSize, uint64_t fileSize, std::string* why);
