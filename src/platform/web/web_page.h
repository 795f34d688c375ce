// What the browser build asks of the page around the game (web/page.js):
// full screen, and keeping the player's files across visits.
#pragma once

// Puts the page's game area in full screen or takes it out. Browsers allow
// it only shortly after a key press or a click, which is when the game asks.
void webSetFullScreen(bool on);
