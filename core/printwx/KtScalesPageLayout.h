#pragma once
// The Scales page's window layout (template 2136), registered with the
// dialog toolkit: the page that the drawing options sheet hosts.

// Registers the layout; every program that shows the options installs it.
void KtScalesPageInstallLayout();
