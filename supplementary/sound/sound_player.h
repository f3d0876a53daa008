// The sound player: wave files from the simulator's folder played through
// DirectSound 8 on two channels, callouts and effects.
#pragma once

#include <stdint.h>

// Module init: finds the simulator's window, opens the sound device on it and
// sets SoundReady, whatever the device's result. Runs once per load.
void sound_set_up();
// Module deinit: releases the sound device and clears SoundReady.
void sound_shut_down();
