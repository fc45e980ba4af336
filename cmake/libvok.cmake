# libVOK: one library per folder, each linked to the one below it in the layer order,
# put together into one module by library/.
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(below "")
set(layer_targets "")
foreach(layer IN LISTS VOK_LIBRARY_LAYERS)
    vok_sources(srcs ${layer})
    add_library(vok_${layer} OBJECT ${srcs})
    target_include_directories(vok_${layer} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(vok_${layer} PUBLIC ${below})
    set(below vok_${layer})
    list(APPEND layer_targets vok_${layer})
endforeach()
# The kit calls the renderer and the platform layer; the pictures decode with the libraries.
target_link_libraries(vok_kit PUBLIC win32 3DAPI)
target_link_libraries(vok_picture PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)

vok_sources(library_sources library)
add_library(VOK SHARED ${library_sources})
target_link_libraries(VOK PRIVATE ${layer_targets} PUBLIC win32 3DAPI)
target_include_directories(VOK PUBLIC ${CMAKE_SOURCE_DIR})
# The 3D sound server registers its class when its library loads.
if(TARGET sound3d)
    target_link_libraries(VOK PRIVATE sound3d)
    target_link_options(VOK PRIVATE -Wl,--no-as-needed $<TARGET_FILE:sound3d> -Wl,--as-needed)
endif()
vok_add_resources(VOK ${CMAKE_SOURCE_DIR}/resources/kit.rc)

# The build refuses an include that runs against the layer order.
add_custom_target(check_layers ALL
    COMMAND ${CMAKE_COMMAND} -DVOK_SOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking includes against the layer order"
    VERBATIM)
add_dependencies(VOK check_layers)
