// What every fuzz target provides besides LLVMFuzzerTestOneInput: the seeds it
// starts from, made in code the way the tests make their fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One starting input per entry; binary data in a std::string.
std::vector<std::string> VerdigoFuzzSeeds();

// Writes the seeds into a folder as seed_000, seed_001, ...; false when a file
// cannot be written.
bool VerdigoFuzzWriteSeeds(const std::string& folder);

// Runs one input through the target; used by the replay program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
