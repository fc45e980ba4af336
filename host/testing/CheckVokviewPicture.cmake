# Runs vokview with libVOK on WORLD at SIZE and compares the picture byte for byte with
# EXPECTED (the PNG writer is exact); the actual picture stays in OUT on a mismatch.
file(REMOVE ${OUT})
execute_process(COMMAND ${VOKVIEW} ${WORLD} -o ${OUT} --size ${SIZE}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vokview failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${OUT} differs from ${EXPECTED}")
endif()
