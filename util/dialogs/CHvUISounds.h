#pragma once
// The library's own sounds.
#include <cstdint>
#include <vector>

// "CLICK": a short tick as a wave file (RIFF, 8-bit mono PCM at 8 kHz).
const std::vector<uint8_t>& HvUIClickWave();
// Plays "CLICK" without waiting; false where no sound device takes it.
bool HvUIPlayClick();
