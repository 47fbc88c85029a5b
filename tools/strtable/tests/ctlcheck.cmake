# Runs the control-table generator on one table. A good table must give the
# header and the rows written out below; a bad one must be refused with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> [-DERROR=<regex>]
include(${CMAKE_CURRENT_LIST_DIR}/genrun.cmake)
gen_run(${OUT}/controls.cpp ${OUT}/KtControlIds.h)
if(DEFINED ERROR)
    return()
endif()
gen_expect_text(${OUT}/KtControlIds.h "// Generated from the control-id table; do not edit.
// The control ids of the drawing core by name.
#pragma once

inline constexpr int kCtl_Divider = 2345; // KtCtl_Divider
inline constexpr int kCtl_SymName = 2401; // KtCtl_SymName
inline constexpr int kCtl_Color_4114 = 4114; // KtCtl_Color

inline constexpr int kCtlTableFirstId = 2345;
inline constexpr int kCtlTableLastId = 4114;
")
gen_expect_parts(${OUT}/controls.cpp
    "    {2345, KtCtlFamily::Plain, \"KtCtl_Divider\", \"\"},\n    {2401, KtCtlFamily::Table, \"KtCtl_SymName\", \"Symbol Name\"},\n    {4114, KtCtlFamily::Color, \"KtCtl_Color\", \"\"},\n};"
    "const int kKtControlRowCount = 3;")
