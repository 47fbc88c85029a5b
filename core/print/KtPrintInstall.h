#pragma once
// What every program that prints installs at start-up: the printing layer's
// answers to what the drawing, the variables and the frame ask of it, and the
// first reading of the default printer into the printer record.
void KtPrintInstall();
// Takes the answers back out (tests that start from a bare core).
void KtPrintUninstall();
