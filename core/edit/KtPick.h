#pragma once
// The pick radius the snaps measure their aperture with.

// The pick radius in pixels: setting PickRadius, a negative one 0, a huge
// one cut to what a screen can show.
int KtPickRadius();
