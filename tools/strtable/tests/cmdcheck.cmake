# Runs the command-table generator on one table. A good table must give the
# header and the rows written out below; a bad one must be refused with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> [-DERROR=<regex>]
include(${CMAKE_CURRENT_LIST_DIR}/genrun.cmake)
gen_run(${OUT}/commands.cpp ${OUT}/Kt2CommandIds.h)
if(DEFINED ERROR)
    return()
endif()
gen_expect_text(${OUT}/Kt2CommandIds.h "// Generated from the command data table; do not edit.
// The command ids of the drawing core by name; a family's first and last ids.
#pragma once

inline constexpr int kCmdFirst = 20; // \"First\"
inline constexpr int kCmdOne = 100; // \"One\\tTab\"
inline constexpr int kCmdUserFirst = 1282;
inline constexpr int kCmdUserLast = 1473;
")
gen_expect_parts(${OUT}/commands.cpp
    "    {20, 0x0u, KtExposeRule::Always, 0x0u, 0x0u, 20u, nullptr, {\"First\", \"&First\", \"First%\", \"First\"}},\n    {100, 0x5u, KtExposeRule::With3D, 0x4u, 0x4u, 100u, \"KtCmd_One\", {\"One\", \"&One\", \"Makes one\", \"One\\011Tab\"}},\n};"
    "const int16_t kIndex[1873] = {\n    0, -1, -1,"
    "    {1282, 1473, \"kCmdUser\", true, 0x1u, 496, 100},\n")
