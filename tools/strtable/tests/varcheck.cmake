# Runs the variables generator on one table, which it must refuse with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> -DERROR=<regex>
include(${CMAKE_CURRENT_LIST_DIR}/genrun.cmake)
if(NOT DEFINED ERROR)
    message(FATAL_ERROR "-DERROR=<regex> names the refusal expected of ${INPUT}")
endif()
gen_run(${OUT}/f.inc ${OUT}/c.inc ${OUT}/d.inc ${OUT}/a.inc)
