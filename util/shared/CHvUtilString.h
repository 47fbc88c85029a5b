#pragma once
// Texts of the shared library's own string table, by id.
#include <string>

#include "platform/PfStringTable.h"

PfInstance HalvernUtil_Module();

// The text of id; "%s" in it replaced by arg when given.
std::string HvUtilString(unsigned id, const std::string* arg = nullptr);
