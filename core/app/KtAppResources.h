#pragma once
// The process-wide resources the drawing core keeps outside any drawing: the
// work buffers for points, vertices and fields, font texts, the bar metrics,
// the colour mixes of owner-drawn bars and the fitting of rectangles into a
// monitor.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/util/KtStatus.h"

// ---- Work buffers ------------------------------------------------------------

inline constexpr int kAppBufferCount = 7;

// Buffer 1-7; null for other numbers or before the first allocation.
void* CAD_AppGetBufPtr(int number);
// Its size in bytes (0 for other numbers).
size_t CAD_AppBufSize(int number);
// Kinds 1-5 resize buffers 1-5 for count vertices and store count into
// setting 94; kinds 6-7 resize buffers 6-7 for count fields and store count
// into setting 98 (both written through). Other kinds change nothing. A
// failed allocation shows the out-of-memory message and answers its status;
// buffers already resized stay valid, the others keep their old size. New
// bytes are zero.
KtStatus CAD_AppResizeBuf(int kind, int32_t count);
// Allocates all seven from the settings; false (after the out-of-memory
// message) when any allocation fails.
bool KtAppAllocateBuffers();
// Frees them (at the application's end).
void KtAppFreeBuffers();
// Zero-fills MaxVertices x 32 bytes of buffer (a vertex buffer of that size).
void CAD_ClearVTXBuffer(void* buffer);
// A zeroed block of size bytes; null when memory runs out.
void* CAD_AllocTrace(uint32_t flags, size_t size);
// Frees a block of CAD_AllocTrace; null is ignored.
void CAD_FreeTrace(void* block);

// ---- Fonts -------------------------------------------------------------------

// A font as a font text describes it.
struct KtFontDescription {
    std::string face; // at most 31 bytes
    int32_t height = 0; // the point size
    int32_t weight = 0; // 400 or 700
    bool italic = false;
    int32_t charset = 0;
};

// The character set of a font family by face (case ignored); -1 when the
// display has no such family. Installed with the font table (the drawing
// library's services); answers the lookup installed before.
using KtFontCharsetLookup = int32_t (*)(const std::string& face);
KtFontCharsetLookup KtSetFontCharsetLookup(KtFontCharsetLookup lookup);

// Fills description from "face~bold~italic~size" (for example
// "Arial~0~0~9"); an empty text leaves it zeroed. A missing or unreadable
// size gives 8; a bold digit 1 gives 700, else 400; the size must be a
// whole number from 1 to 1638 (others give 8).
void CAD_FontFromText(const char* text, KtFontDescription& description);

// ---- Bar metrics -------------------------------------------------------------

// The eleven margins of the colour and metric record, in order.
inline constexpr int kAppMargins[11] = { 1, 5, 1, 2, 2, 2, 2, 3, 3, 6, 6 };

struct KtBarMetrics {
    int lineHeight = 0;
    int barHeight = 0;
    int captionHeight = 0;
    int scrollHeight = 0;
    // The look every bar and control paints with: the flat controls, the
    // desktop's flat-menu look, the gripper (flat-look border), the frame,
    // the margins on each side, the image inset and the extra size of a
    // button.
    bool flatControls = kAppMargins[0] != 0;
    bool flatMenu = false;
    int flatBorder = kAppMargins[1];
    int frameWidth = kAppMargins[2];
    int marginLeft = kAppMargins[3];
    int marginTop = kAppMargins[4];
    int marginRight = kAppMargins[5];
    int marginBottom = kAppMargins[6];
    int imageInsetX = kAppMargins[7];
    int imageInsetY = kAppMargins[8];
    int buttonExtraWidth = kAppMargins[9];
    int buttonExtraHeight = kAppMargins[10];
    // Colours, red in the low byte.
    uint32_t faceColor = 0;
    uint32_t highlightColor = 0;
    uint32_t shadowColor = 0;
    uint32_t selectionColor = 0;
    uint32_t hotColor = 0;
    uint32_t mix90Color = 0;
    uint32_t pressedColor = 0;
    uint32_t face2Color = 0;
};

// The desktop colours the bar colours are made of, red in the low byte.
struct KtBarSystemColors {
    uint32_t buttonFace = 0xF0F0F0;
    uint32_t buttonHighlight = 0xFFFFFF;
    uint32_t buttonShadow = 0xA0A0A0;
    uint32_t highlight = 0xD77800;
};
// Sets the colours of metrics from the desktop's colours: in the flat-menu
// look the face lightens by a fifth towards white and the hot, 90 % and
// pressed colours mix the face with the selection; else they are the face.
void KtComputeBarColors(KtBarMetrics& metrics, const KtBarSystemColors& system, bool flatMenu);
// The desktop's colours the bar metrics take from now on (and at once);
// the window layer gives them at the start and when the desktop's change.
void KtSetBarSystemColors(const KtBarSystemColors& system);

// The metrics from the bar font's height, the system font's height, the
// caption font's height and internal leading, and the screen width.
KtBarMetrics KtComputeBarMetrics(int barFontHeight, int systemFontHeight, int captionHeight, int captionLeading,
    int screenWidth);
// A point size as a character height in hundredths of an inch.
int KtPointSizeToLowEnglish(int pointSize);

// The font heights the bar metrics are made of, in pixels.
struct KtBarFontHeights {
    int barFont = 0;
    int systemFont = 0;
    int captionFont = 0;
    int captionLeading = 0;
};

// Measures the bar fonts with Pango (96 pixels per inch), takes the screen
// width of the primary monitor and keeps the bar metrics: the bar font from
// setting 135 (empty: "MS Sans Serif", 8 points), the caption font at 8
// points. Also makes the bold bar font anew.
void KtBarsInitMetrics();
// The metrics and the fonts kept by KtBarsInitMetrics (zero before).
const KtBarMetrics& KtAppBarMetrics();
const KtFontDescription& CAD_AppGetBarFont();
// The bar font with weight 700, made on first use.
const KtFontDescription& CAD_AppGetBoldBarFont();
// The pixel height of a font of description (its height in points).
bool KtMeasureFont(const KtFontDescription& description, int& height, int& internalLeading);

// The user's locale writes a zero before the point of numbers below 1.
bool CAD_LocaleLeadingZero();
// The exponent letter of scientific number texts.
char CAD_FmtExponentChar();

// ---- Colours -----------------------------------------------------------------

// weight x a + (1 - weight) x b per channel (red in the low byte), cut to an
// integer.
uint32_t KtColorAverage(uint32_t a, uint32_t b, double weight);

// ---- Monitors ----------------------------------------------------------------

struct KtRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Fits rectangle into monitor: on each axis with a positive extent, one
// larger than the monitor takes the monitor's extent, another is moved
// inside (against the left or top edge first, then the right or bottom).
KtRect KtFitRectInto(const KtRect& rectangle, const KtRect& monitor);

