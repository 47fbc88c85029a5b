# Runs the string-table generator on one table. A good table must give the
# header and source written out below; a bad one must be refused with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> [-DERROR=<regex>]
include(${CMAKE_CURRENT_LIST_DIR}/genrun.cmake)
gen_run(${OUT}/table.cpp ${OUT}/TestStringIds.h g_testModule Test)
if(DEFINED ERROR)
    return()
endif()
gen_expect_text(${OUT}/TestStringIds.h "// Generated from the string table Test; do not edit.
// The ids of its texts by name.
#pragma once

inline constexpr unsigned kGoodThree = 3u; // \"Three\"
inline constexpr unsigned kGoodFive = 5u; // no text in this table
inline constexpr unsigned kGoodSeven = 7u; // \"Seven\\tand a tab\"
")
gen_expect_parts(${OUT}/table.cpp
    "    {3u, \"Three\"},\n    {7u, \"Seven\\011and a tab\"},\n};"
    "extern const PfModule g_testModule(\"Test\", kEntries, 2);")
