#pragma once
// Whether the macro a drawing carries may run: the user's answer, asked once
// per drawing file and kept with a digest of the macro text.
#include <string>

enum class KtMacroGateAnswer { NotAsked, Allowed, Refused };

// The SHA-256 of a macro text, in hexadecimal.
std::string KtMacroTextDigest(const std::string& text);
// The answer kept for the drawing's file and this text.
KtMacroGateAnswer KtMacroGateStored(const std::string& path, const std::string& text);
// The kept answer, or the user's (Yes or No, then kept); true for Yes.
bool KtMacroGateAllows(const std::string& path, const std::string& text);
