#pragma once
// The Scales page of the drawing options: the combined list of custom and
// standard scales, the custom-scale editor, the paper and world lengths of
// the drawing scale, the drawing origin and the automatic fit. The page's
// logic, without a window toolkit: it reaches its controls by id through the
// window bridge, and the window layer registers its layout for the template.
#include <cstdint>

#include "core/util/KtDialog.h"

class KtDwg;
class PfWindow;

inline constexpr int kDlgScalesPage = 2136;
// Its controls.
inline constexpr int kScalesList = 2727;
inline constexpr int kScalesName = 2728;
inline constexpr int kScalesAdd = 2722;
inline constexpr int kScalesDelete = 2724;
inline constexpr int kScalesPaper = 2729;
inline constexpr int kScalesWorld = 2725;
inline constexpr int kScalesApplyChange = 2726;
inline constexpr int kScalesAnnotation = 3536;   // pressed: annotation follows the scale
inline constexpr int kScalesNoAnnotation = 3537;
inline constexpr int kScalesOrigin = 2638;
inline constexpr int kScalesOriginX = 2639;
inline constexpr int kScalesOriginY = 2640;
inline constexpr int kScalesAutoFit = 3088;
inline constexpr int kScalesAutoScale = 2723;
inline constexpr int kScalesShowOrigin = 2955;
// Rows of the origin choice.
inline constexpr int kScalesOriginCustom = 0;
inline constexpr int kScalesOriginLowerLeft = 1;
inline constexpr int kScalesOriginCenter = 2;
inline constexpr int kScalesOriginSelect = 3;
// The longest custom-scale name read from the name field, in characters.
inline constexpr int kScalesNameChars = 31;

// The page's procedure (the active drawing's page). Every message goes first
// to the sheet's own handling.
intptr_t KtDlg_ScalesProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
// Set by OK with "Select After OK" chosen, read and cleared by the options
// command, which then lets the user pick the origin.
bool KtDlg_ScalesTakeSelectAfterOk();
