#pragma once
// An independent reference for ellipse arc lengths, for tests and
// benchmarks: an adaptive 20-point Gauss-Legendre quadrature of the speed
// carried out in long double.

// The length of the arc of the ellipse with half axes a and b from parameter
// t0 to t1, signed as t1 - t0. Each piece is halved until the rule over it
// and over its halves agree to far below double rounding (though not below
// long double's own, which would never be met).
long double GeEllipseArcLengthReference(double a, double b, double t0, double t1);
