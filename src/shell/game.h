// Runs the whole game with the given options; returns the exit status.
#pragma once
#include "shell/options.h"

int runGame(const Options& options);
