// A running game: the player creature, the entity table of the current world,
// the key latches of play and the services it uses. One long-lived instance.
#pragma once
#include <cstdint>

#include "entities/entity.h"
#include "frontend/front_end_mode.h"
#include "platform/renderer.h"
#include "player/sub_state.h"

class SoundBank;
class Level;
class InputState;
class System;
struct StepRules;

constexpr int kEntityRows = 512;

// Which way a frame of the walking sheets faces: 0..7 right, 8 and up left,
// except the action poses, which face by parity (18 right, 19 left) so that a
// kick or stretch to the right lands, bounces and falls facing right.
inline bool facesLeft(int32_t frame) { return frame == 19 || (frame > 7 && frame != 18); }
// The standing frame of that facing.
inline int32_t standingFrame(int32_t frame) { return facesLeft(frame) ? 8 : 0; }

enum Form : int32_t {
  FormBase = 0,
  FormGlowing = 1,
  FormSpring = 2,
  FormBall = 3,
  FormSwimming = 4,
  FormDying = 5,
  FormLowGravity = 6,
  FormSpin = 7,
  FormStretched = 8,
  FormBallNarrow = 9,  // never stored: setForm(9) gives form 3
  FormInvincible = 10,
};

class PlayState {
 public:
  RenderHost* renderHost = nullptr;
  SoundBank* sounds = nullptr;
  Level* level = nullptr;
  InputState* input = nullptr;
  int32_t* frontEndMode = nullptr;  // a FrontEndMode
  Entity entities[kEntityRows];
  int32_t visibleList[kEntityRows];
  int32_t entityCount = 0;
  int32_t* paused = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t frame = 0;
  int32_t lives = 3;
  int32_t coins = 0;
  float vx = 0;
  float vy = 0;
  float lift = 0;
  int32_t subState = GroundRight;
  int32_t stepCount = 0;
  int32_t inLift = 0;
  int32_t form = 0;
  int32_t previousForm = 0;
  TextureSlot sheet = 0;
  TextureSlot digitsPicture = 0;
  TextureSlot labelsPicture = 0;
  TextureSlot healthPicture = 0;
  TextureSlot auraPicture = 0;
  int32_t health = 4;
  int32_t hurtTimer = 0;
  int32_t restartX = 0;
  int32_t restartY = 0;
  int32_t restartFacing = 0;
  int32_t slot = -1;
  int32_t lookCounter = 0;
  int32_t morphTimer = 0;
  int32_t form10Timer = 0;
  int32_t morphPending = 0;
  int32_t spawnIndex = 0;
  int32_t xLatch = 0;
  int32_t zLatch = 0;
  int32_t enterLatch = 0;
  int32_t tabLatch = 0;  // Tab switches the display once per press
  // Set by a game over and by the ending: there is no game left to resume.
  int32_t gameEnded = 0;
  // The exit door led to a world without files: the rest of the pass's
  // probes must not ask again (the player still stands in the door).
  int32_t doorRefused = 0;
  System* system = nullptr;  // clock, display toggle, random numbers, file locations

  PlayState();  // the empty long-lived instance of start-up
  PlayState(int32_t initialForm, RenderHost* renderHost, SoundBank* sounds, Level* level,
            int32_t* frontEndMode, InputState* input, int32_t slot, int32_t* paused,
            System* system);
  void resetForWorld(int32_t slot);

  // Frame update and damage (player/update.cpp); form switching (player/form_switch.cpp)
  void updatePlayer();
  void hurtPlayer(int32_t amount);
  void setForm(int32_t form);
  void morphWithPause(int32_t form);

  // Tile probe and the exit door (world/tile_probe.cpp). wholeCells: the
  // cells' rounded top corners count as part of the cell.
  int probeTile(int x, int y, int kind, bool wholeCells = false);
  void leaveWorld();
  // The exit door leads to a world without playable files (already shown):
  // back to the title instead of an empty sky.
  void stopBeforeMissingWorld(int32_t next);

  // One-pixel steps that scroll the view at the band's edge (player/steps.cpp)
  void stepUp();
  void stepDown();
  void stepLeft();
  void stepRight();
  void shiftEntities(int dx, int dy);

  // Form routines, one file each under player/
  void moveBaseForm();
  void moveSpringForm();
  void moveBallForm();
  void moveSwimmingForm();
  void moveLowGravityForm();
  void moveDying();
  void moveSpin();
  void moveStretched();

  // Placement file and restart (entities/placement.cpp)
  void loadPlacement(bool startHere);
  void restartAfterDeath();

  // HUD (hud/)
  void drawPlayOverlay();
  void drawEntity(const Entity& entity);

  bool keyDown(int key) const;

  // Shared pieces of the form routines (player/form_parts.cpp). Body points are
  // offsets from the top-left corner of the body, in level pixels.
  int levelX() const;
  int levelY() const;
  bool straddling() const;
  int probeAt(int dx, int dy, int kind);
  int probeRoom(int dx, int dy);
  bool feetFree();
  void walkCycle(int lowFrame, int highFrame);
  bool actionStep();
  void crashStep();
  void crouchHeld();
  void standUp();
  void squeezeTest(int lowFrame, int highFrame);
  bool crouchFamily(bool down);
  void runRight(float topSpeed, bool right, bool left, bool down);
  void runLeft(float topSpeed, bool right, bool left, bool down);
  void airborneFrame(double threshold);
  void landOnFeet();
  void jumpStep(int headKind, bool airborne);
  void diveSteer(float cap);
  void rise();
  void fall();
  void moveHorizontally(const StepRules& rules);
  void sideStep(int dir, const StepRules& rules);
  void squeezePixel(int dir);
  void actionStart(bool anyForm);
  void kickStep();               // spring_form.cpp
  void landingKill();            // spring_form.cpp
  bool stretchStep();            // ball_form.cpp; true when handed over to form 8
  void unstretch(bool standUp);  // stretched_form.cpp

  // The update's own helpers (player/update.cpp)
  void applyLatches();
  void latchKey(bool swallowWhenDown, int key, int32_t& latch);
  void runEntities();
  void forcedMorph();
  void morphPose();
  void swapByX();
  void moveByForm();
  bool handleBooths();
  void contactPass();
  void lookAround();
  void viewUp();
  void viewDown();
  void loadSheetFor(int32_t form);
};
