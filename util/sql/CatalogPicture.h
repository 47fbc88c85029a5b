#pragma once
// Where a catalogue picture row's file lies. Every program that reads the
// catalogue resolves names by this one rule.
#include <string>

// A stored name with a folder in it (a backslash, or a leading "/") is a full
// path already; any other lies in imageFolder, the image folder of the
// object's subcategory (which ends with its separator). Empty for an empty
// name.
std::string CatalogPicturePath(const std::string& imageFolder, const std::string& fileName);

// Whether fileName needs the subcategory's folder at all.
bool CatalogPictureNeedsFolder(const std::string& fileName);
