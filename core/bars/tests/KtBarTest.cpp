// The bar base: its settings, frame, hit codes, menu and commands.
#include <gtest/gtest.h>

#include "core/bars/KtBar.h"
