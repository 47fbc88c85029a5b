#pragma once
// A window rectangle read from the settings, made usable on the screen of
// today: the settings may come from another display or be damaged.
#include "platform/PfGdiTypes.h"

// An empty or non-positive stored rectangle gives an empty one (keep the
// window's own place and size); one larger than the screen shrinks to it;
// one lying partly or wholly off the screen moves back onto it.
PfRect FitWindowRect(const PfRect& stored, const PfRect& screen);
