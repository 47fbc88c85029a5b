# Runs the command-table generator on one table. A good table must give the
# header and the rows written out below; a bad one must be refused with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> [-DERROR=<regex>]
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GEN} ${INPUT} ${OUT}/commands.cpp ${OUT}/Kt2CommandIds.h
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
set(expected "// Generated from the command data table; do not edit.
// The command ids of the drawing core by name; a family's first and last ids.
#pragma once

inline constexpr int kCmdFirst = 20; // \"First\"
inline constexpr int kCmdOne = 100; // \"One\\tTab\"
inline constexpr int kCmdUserFirst = 1282;
inline constexpr int kCmdUserLast = 1473;
")
file(READ ${OUT}/Kt2CommandIds.h header)
if(NOT header STREQUAL expected)
    message(FATAL_ERROR "header:\n${header}\nexpected:\n${expected}")
endif()
file(READ ${OUT}/commands.cpp source)
foreach(part
        "    {20, 0x0u, KtExposeRule::Always, 0x0u, 0x0u, 20u, nullptr, {\"First\", \"&First\", \"First%\", \"First\"}},\n    {100, 0x5u, KtExposeRule::With3D, 0x4u, 0x4u, 100u, \"KtCmd_One\", {\"One\", \"&One\", \"Makes one\", \"One\\011Tab\"}},\n};"
        "const int16_t kIndex[1873] = {\n    0, -1, -1,"
        "    {1282, 1473, \"kCmdUser\", true, 0x1u, 496, 100},\n")
    string(FIND "${source}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no \"${part}\" in source:\n${source}")
    endif()
endforeach()
