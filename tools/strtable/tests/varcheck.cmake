# Runs the variables generator on one table, which it must refuse with its
# message. -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> -DERROR=<regex>
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GEN} ${INPUT} ${OUT}/f.inc ${OUT}/c.inc ${OUT}/d.inc ${OUT}/a.inc
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
    message(FATAL_ERROR "${INPUT} was accepted")
endif()
if(NOT err MATCHES "${ERROR}")
    message(FATAL_ERROR "${INPUT}: expected a message matching '${ERROR}', got: ${err}")
endif()
