#pragma once
// The simple controls' look of the window layer (KtCtlSimpleLook), installed
// and removed with the controls' bodies.
void KtCtlSimpleInstallLook();
void KtCtlSimpleRemoveLook();
// Whether the simple controls reach this window layer's look now.
bool KtCtlSimpleLookInstalled();
