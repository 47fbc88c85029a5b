#pragma once
// A window of the window layer as code below it names one: an opaque handle
// that only the window layer defines and looks into. Model code passes it on
// (the owner of a box or a chooser) and never dereferences it; null means no
// particular window.
class PfWindow;
