#pragma once
// The simple controls' look of the window layer (KtCtlSimpleLook), installed
// and removed with the controls' bodies.
void KtCtlSimpleInstallLook();
void KtCtlSimpleRemoveLook();
