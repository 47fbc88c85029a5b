# Runs the string-table generator on one table. A good table must give the
# header and source written out below; a bad one must be refused with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> [-DERROR=<regex>]
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GEN} ${INPUT} ${OUT}/table.cpp ${OUT}/TestStringIds.h g_testModule Test
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(DEFINED ERROR)
    if(rc EQUAL 0)
        message(FATAL_ERROR "${INPUT} was accepted")
    endif()
    if(NOT err MATCHES "${ERROR}")
        message(FATAL_ERROR "${INPUT}: expected a message matching '${ERROR}', got: ${err}")
    endif()
    return()
endif()
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${INPUT} was refused: ${err}")
endif()
set(expected "// Generated from the string table Test; do not edit.
// The ids of its texts by name.
#pragma once

inline constexpr unsigned kGoodThree = 3u; // \"Three\"
inline constexpr unsigned kGoodFive = 5u; // no text in this table
inline constexpr unsigned kGoodSeven = 7u; // \"Seven\\tand a tab\"
")
file(READ ${OUT}/TestStringIds.h header)
if(NOT header STREQUAL expected)
    message(FATAL_ERROR "header:\n${header}\nexpected:\n${expected}")
endif()
file(READ ${OUT}/table.cpp source)
string(FIND "${source}" "    {3u, \"Three\"},\n    {7u, \"Seven\\011and a tab\"},\n};" entries)
string(FIND "${source}" "extern const PfModule g_testModule(\"Test\", kEntries, 2);" module)
if(entries EQUAL -1 OR module EQUAL -1)
    message(FATAL_ERROR "source:\n${source}")
endif()
