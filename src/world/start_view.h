// Where the player stands on the screen when a world begins or a life restarts:
// the view is placed around that point, then kept inside the map.
#pragma once

constexpr int kStartScreenX = 304;
constexpr int kStartScreenY = 224;
