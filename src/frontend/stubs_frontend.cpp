// Placeholder bodies; replaced file by file as the front end lands.
#include "frontend/front_end.h"
#include "frontend/progress_file.h"
#include "world/level.h"

// Gives the front end a constructor that stores the pointers it is handed, and empty bodies for
// its screens, game start and progress handling, so calling those changes no state. Reading a
// progress file reports Missing and leaves the table as it was; writing one reports failure.
FrontEnd::FrontEnd(PlayState* ps, Level* l, RenderHost* rh, SoundBank* s, MusicPlayer* m,
                   int32_t* fm, InputState* in, int32_t* p, System* sys)
    : renderHost(rh), sounds(s), music(m), input(in), playState(ps), level(l), mode(fm),
      paused(p), system(sys) {}
void FrontEnd::frontEndFrame() {}
void FrontEnd::titleMenu() {}
void FrontEnd::slotScreen() {}
void FrontEnd::pictureScreen() {}
void FrontEnd::returnToTitle() {}
void FrontEnd::startGame(int32_t, int32_t, int32_t, int32_t) {}
void FrontEnd::drawNumber(int32_t, int32_t, int32_t) {}
void FrontEnd::readProgress() {}
void FrontEnd::writeProgress() {}
ProgressRead readProgressFile(const char*, ProgressTable*) { return ProgressRead::Missing; }
bool writeProgressFile(const char*, const ProgressTable&) { return false; }
void Level::recordProgress(int32_t, int32_t, int32_t) {}
