# What the generators' check scripts share. They are run with
# -DGEN=<generator> -DINPUT=<table> -DOUT=<folder> [-DERROR=<regex>].

# Runs GEN on INPUT with the outputs given (in OUT, which is made). With
# ERROR the table must be refused with a message matching it; without, it
# must be accepted.
function(gen_run)
    file(MAKE_DIRECTORY ${OUT})
    execute_process(COMMAND ${GEN} ${INPUT} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(DEFINED ERROR)
        if(rc EQUAL 0)
            message(FATAL_ERROR "${INPUT} was accepted")
        endif()
        if(NOT err MATCHES "${ERROR}")
            message(FATAL_ERROR "${INPUT}: expected a message matching '${ERROR}', got: ${err}")
        endif()
    elseif(NOT rc EQUAL 0)
        message(FATAL_ERROR "${INPUT} was refused: ${err}")
    endif()
endfunction()

# The file must hold exactly the text expected.
function(gen_expect_text file expected)
    file(READ ${file} text)
    if(NOT text STREQUAL expected)
        message(FATAL_ERROR "${file}:\n${text}\nexpected:\n${expected}")
    endif()
endfunction()

# The file must hold each of the parts given.
# Each part is read from its own ARGV so that a ";" in it stays.
function(gen_expect_parts file)
    file(READ ${file} text)
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE 1 ${last})
        set(part "${ARGV${i}}")
        string(FIND "${text}" "${part}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "no \"${part}\" in ${file}:\n${text}")
        endif()
    endforeach()
endfunction()
