#pragma once
// What the built-in tool button pictures hold beyond their pixels.

// Whether the built-in cell of id holds only the command's id in a frame, a
// placeholder drawn for every command without a picture of its own yet.
bool KtButtonPictureIsIdFrame(int id);
