#pragma once
// The name of a picture file to save, asked of the user with the program's
// file dialog ("Save Picture File").
#include <string>

// Fills path with the name chosen; false when the user cancelled.
bool KtDlgAskSavePictureName(std::string* path);
