# Runs vokview with libVOK on WORLD and the SCRIPT that clicks its anchor, and checks that the
# browser went to the world the anchor names: its report, the snap before the click and the
# picture at the end against the expected PNGs (byte for byte; the actual ones stay in OUT_DIR).
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${VOKVIEW} ${WORLD} -o ${OUT_DIR}/end.png --size 160x120 --script ${SCRIPT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vokview failed: ${result}")
endif()
foreach(expected "shown file://localhost/C\\|[^ ]*/${SHOWN} in _current, in place of the page"
                 "went to file://localhost/C\\|[^ ]*/${SHOWN}: [0-9]+ bytes")
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "vokview did not report \"${expected}\"")
    endif()
endforeach()
foreach(pair "door.png|${EXPECTED_SNAP}" "end.png|${EXPECTED_END}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 made)
    list(GET pair 1 expected)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${made} ${expected} RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${OUT_DIR}/${made} differs from ${expected}")
    endif()
endforeach()
