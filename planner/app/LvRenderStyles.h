#pragma once
// The rendered symbol styles: a symbol drawn as its vector drawing (style 0)
// or as a picture of the plant in one of six styles, whose files lie under
// the render folder in a folder per style, named by the catalogue's Render
// row of the object. These are the rules without a window or a drawing.
#include <string>

struct LvRenderStyle {
    int style;
    int command;
    const char* column; // of the catalogue's Render table; null for vector
    unsigned folderLabel;
};

// The row of a style 0-6, or null.
const LvRenderStyle* LvRenderStyleRow(int style);
// The style a command sets, -1 for another id.
int LvRenderStyleOfCommand(int id);
// The style a symbol is drawn in: its own (field 8) when it has one in
// 0-6, else the drawing's.
int LvSymbolRenderStyle(int drawingStyle, bool hasOwn, int own);
// The picture file of a style: folder/label/text, backslashes read as "/".
// Empty for an empty text and for a name that could leave the folder or
// points elsewhere: a text that is rooted ("/x", "C:\x") or holds a ".."
// part, a folder that is not absolute or holds a ".." part, a label with a
// separator, and names too long for the file system.
std::string LvStylePictureName(const std::string& folder, const std::string& label, const std::string& text);
