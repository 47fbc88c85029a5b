#pragma once
// The movie window on the screen: a wx child of the animation control's
// window that shows the movie's picture and ticks it with a wxTimer at the
// clip's frame time.

// Installs the movie window as every animation control's
// (KtCtlSetMovieWindowCreate).
void KtAviMovieInstallWx();
// Takes it out again (another one installed stays).
void KtAviMovieRemoveWx();
