# Runs vokview on WORLD with the plug-in library LIBRARY and checks its exit, its report
# and its picture, pixel for pixel against EXPECTED (byte for byte: the PNG writer is exact).
set(ENV{VOK_LIBRARY} ${LIBRARY})
file(REMOVE ${OUT})
execute_process(COMMAND ${VOKVIEW} ${WORLD} -o ${OUT} --size 160x120 --ticks 3
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vokview failed: ${result}")
endif()
foreach(expected "asked for file://[^ ]*/parts/second.wrl: delivered" "asked for file://[^ ]*/etc/passwd: refused"
                 "2 URLs fetched" "3 ticks")
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "vokview did not report \"${expected}\"")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${OUT} differs from ${EXPECTED}")
endif()
