#pragma once
// The application's idle painting of the drawing windows.

// One turn of idle painting: 0 without an active view, 1 when background
// painting is off, else nonzero while some view still has painting to do.
int CAD_AppIdlePaint();
