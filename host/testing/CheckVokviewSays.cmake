# Runs vokview with libVOK on WORLD: it must answer CODE, write the picture OUT whatever
# the code, and say on stderr what matches SAYS (and nothing matching SAYS_NOT, if given).
file(REMOVE ${OUT})
execute_process(COMMAND ${VOKVIEW} ${WORLD} -o ${OUT} --size 80x60
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL ${CODE})
    message(FATAL_ERROR "vokview answered ${result}, not ${CODE}")
endif()
if(NOT EXISTS ${OUT})
    message(FATAL_ERROR "vokview wrote no picture ${OUT}")
endif()
if(DEFINED SAYS AND NOT errors MATCHES "${SAYS}")
    message(FATAL_ERROR "stderr does not say ${SAYS}")
endif()
if(DEFINED SAYS_NOT AND errors MATCHES "${SAYS_NOT}")
    message(FATAL_ERROR "stderr says ${SAYS_NOT}")
endif()
