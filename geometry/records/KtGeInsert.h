#pragma once
// What a marker and a symbol insert carry beyond their placement, the naming
// data of a symbol definition, and the arrays of placements and text
// fragments that commands and entities exchange.
#include <cstdint>
#include <string>

#include "geometry/primitives/KtGeInstance.h"
#include "platform/PfArray.h"

class KtGeMarker : public KtGeInstance {
public:
    KtGeMarker() = default;
    // Values defined by the marker entity.
    int32_t m_type = 0;
};

class KtGeInsert : public KtGeInstance {
public:
    KtGeInsert() = default;
    // The inserted symbol's name.
    std::string m_name;
    // Copied with the record; no meaning in the system.
    int32_t m_value = 0;
};

class KtGeSymbol {
public:
    KtGeSymbol() = default;
    std::string m_name;
    std::string m_description;
    std::string m_type;
};

// A record without fields in this library; nothing stores data in it.
class KtGeTextFragment {};

class KtGeInstanceArray : public PfArray<KtGeInstance> {};
class KtGeTextFragmentArray : public PfArray<KtGeTextFragment> {};
