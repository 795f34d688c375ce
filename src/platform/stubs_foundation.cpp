// Placeholder bodies; replaced file by file as the platform layer lands.
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "platform/system.h"

int InputState::openInput(InputSource* from) { source = from; return 1; }
int InputState::openKeyboard() { return 0; }
int InputState::openJoystick(int, int, int, int, int) { return 0; }
int InputState::pollKeyboard() { return 0; }
int InputState::pollJoystick() { return 0; }
void applyMenuFold(InputState&) {}
void applyPlayFold(InputState&, bool) {}
// The output buffer is left unwritten, so a caller must check for false before reading it.
bool joinPath(char*, int, const char*, const char*) { return false; }

int32_t Renderer::initDevice(int32_t) { return 0; }
int32_t Renderer::CreateD3DObject() { return 0; }
int32_t Renderer::CreateD3DDevice(int32_t) { return 0; }
TextureSlot Renderer::loadTexture(int32_t, int32_t, int32_t) { return 0; }
void Renderer::replaceTexture(int32_t, TextureSlot, int32_t, int32_t) {}
void Renderer::releaseTextures() {}
void Renderer::restoreTextures(int32_t, int32_t) {}
void RenderHost::beginFrame() {}
void RenderHost::drawSprite(int32_t, int32_t, int32_t, int32_t, TextureSlot, int32_t, int32_t,
                            uint32_t) {}
void RenderHost::endFrame() {}

// Nothing to free: parse and loadWave here return 0 without allocating, so data keeps its null
// default.
WaveResource::~WaveResource() {}
int WaveResource::loadWave(const char*, int) { return 0; }
int WaveResource::parse(const uint8_t*, uint32_t) { return 0; }
// The output is stored but never opened; loaded and failed stay 0, and no quit is posted.
void SoundBank::initSound(System* s, SoundOutput* o) { system = s; output = o; }
void SoundBank::playSound(int) {}

int MusicPlayer::initMusic(System*, MusicOutput*) { return 0; }
int MusicPlayer::loadTrack(int) { return -1; }
int MusicPlayer::playMusic(int) { return 0; }
int MusicPlayer::stopMusic(int) { return 0; }
int MusicPlayer::musicState(int) { return 0; }
int MusicPlayer::unloadAllTracks() { return 1; }
int MusicPlayer::shutdownMusic() { return 1; }
uint32_t midiLengthMs(const uint8_t*, uint32_t) { return 0; }
