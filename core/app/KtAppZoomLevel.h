#pragma once
// The zoom level field lives on the standard bar, above the application:
// the bars' folder installs how its level is shown, which the application's
// first idle pass calls while a view is active.
using KtZoomLevelShow = void (*)();
// Installs show (null: none); answers the one installed before.
KtZoomLevelShow KtAppSetZoomLevelShow(KtZoomLevelShow show);
