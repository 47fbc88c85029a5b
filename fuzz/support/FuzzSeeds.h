// What every fuzz target provides besides LLVMFuzzerTestOneInput: the seeds it
// starts from, made in code the way the tests make their fixtures, and, for a
// reader whose cost grows with its input, the large inputs that the fuzzer's
// small ones never reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One starting input per entry; binary data in a std::string.
std::vector<std::string> VerdigoFuzzSeeds();

// A large input made in code, run once by its own test with a time limit
// and a memory cap (fuzz_<target>_replay --large NAME).
struct VerdigoFuzzLargeInput {
    std::string name;
    std::function<std::string()> make;
};
// The target's large inputs; a target without any need not define it.
std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs();

// Writes the seeds into a folder as seed_000, seed_001, ...; false when a file
// cannot be written.
bool VerdigoFuzzWriteSeeds(const std::string& folder);

// Runs one input through the target; used by the replay program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A little-endian 16 or 32-bit field written into a seed's bytes at a place
// the seed already holds.
inline void VerdigoFuzzPut16(std::string& bytes, size_t at, uint16_t v)
{
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}

inline void VerdigoFuzzPut32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
