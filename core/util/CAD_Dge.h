#pragma once
// The macro editor's message line as the message functions reach it.

extern "C" {
// kDgeClear (KtAppContext.h) empties the line; kDgeInfo and kDgeWarning show
// text. Nothing while no macro editor is open.
void CAD_DgeRequest(const char* text, int code);
}
