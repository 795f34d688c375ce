// What the browser build asks of the page around the game (web/page.js):
// full screen, keeping the player's files across visits, sleeping without
// holding the browser, data that arrives after the title, and files the
// player downloads or picks.
#pragma once

#include <cstddef>
#include <cstdint>

// Puts the page's game area in full screen or takes it out. Browsers allow
// it only shortly after a key press or a click, which is when the game asks.
void webSetFullScreen(bool on);

// Hands the page back to the browser for this long, waking on time (to well
// under a millisecond), then tells any watcher of late data what arrived.
void webSleepMicros(uint32_t micros);

// Data not needed at the title comes after it. A file still on its way is
// waited for; returns at once when it is there or nothing more will come.
void webAwaitDataFile(const char* path);

// Asks the page to fetch this data file next (a tune wanted now).
void webWantDataFile(const char* path);

// Called after a sleep during which data files arrived; one watcher.
void webWatchArrivals(void (*onArrival)());

// Whether the game reads the mouse wheel now (the editor); otherwise the
// wheel scrolls the page.
void webSetWheelInUse(bool inUse);

// True when these pixels are the frame shown last (and then the page need
// not be given it again); otherwise keeps them as the frame shown. Called
// once a frame; tells the page a frame is done (Module.onFrame).
bool webSameAsShown(const void* pixels, size_t bytes);

// The canvas was made again: the next frame is shown whatever it holds.
void webForgetShown();

// Lets the page take files the player picks or drops on the game, each cut
// at maxBytes + 1 so one too big is still refused by the game, not the page.
void webAcceptFiles(uint32_t maxBytes);

// Opens the page's file picker; the file chosen comes from webTakeFile.
void webPickFile();

// The path of the next file picked or dropped on the page, written into our
// file system, into out (size bytes); false when none is waiting.
bool webTakeFile(char* out, size_t size);

// Hands the file at `path` to the browser as a download named `name`.
void webOfferDownload(const char* path, const char* name);
