# Runs the control-table generator on one table. A good table must give the
# header and the rows written out below; a bad one must be refused with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> [-DERROR=<regex>]
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GEN} ${INPUT} ${OUT}/controls.cpp ${OUT}/KtControlIds.h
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
set(expected "// Generated from the control-id table; do not edit.
// The control ids of the drawing core by name.
#pragma once

inline constexpr int kCtl_Divider = 2345; // KtCtl_Divider
inline constexpr int kCtl_Color_4114 = 4114; // KtCtl_Color

inline constexpr int kCtlTableFirstId = 2345;
inline constexpr int kCtlTableLastId = 4114;
")
file(READ ${OUT}/KtControlIds.h header)
if(NOT header STREQUAL expected)
    message(FATAL_ERROR "header:\n${header}\nexpected:\n${expected}")
endif()
file(READ ${OUT}/controls.cpp source)
foreach(part
        "    {2345, KtCtlFamily::Plain, \"KtCtl_Divider\"},\n    {4114, KtCtlFamily::Color, \"KtCtl_Color\"},\n};"
        "const int kKtControlRowCount = 2;")
    string(FIND "${source}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no \"${part}\" in source:\n${source}")
    endif()
endforeach()
