#pragma once
// The entry names of a zip archive as an independent reader (unzip) lists
// them, in archive order; empty when it cannot read the archive.
#include <filesystem>
#include <string>
#include <vector>

std::vector<std::string> PfTestZipEntries(const std::filesystem::path& archive);
