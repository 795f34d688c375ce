// Where the status display (lives, health, coins) sits on the screen, so the
// level data can be checked against it: anything drawn there is hidden.
#pragma once

constexpr int kStatusLabelX = 548;  // its left edge
constexpr int kStatusRight = 630;   // past the units digit
constexpr int kStatusBottom = 50;   // below the coins' row
