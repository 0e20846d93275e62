# One static library per layer of LayerTable.cmake, linking the libraries of the layers it uses and
# nothing else, so that a call into a layer above fails to link; and the include check that makes an
# upward #include fail the build before anything is compiled.
include(${CMAKE_CURRENT_LIST_DIR}/LayerTable.cmake)

# The include check, run whenever a source of a layer changes. Every layer library waits for it.
file(GLOB_RECURSE quillon_layer_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
     ${CMAKE_SOURCE_DIR}/sim/*.h ${CMAKE_SOURCE_DIR}/sim/*.cpp
     ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/tools/*.cpp)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
    DEPENDS ${quillon_layer_sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
            ${CMAKE_SOURCE_DIR}/cmake/LayerTable.cmake
    COMMENT "Checking that every include runs down the layers"
    VERBATIM)
add_custom_target(quillon_layer_check ALL DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)

# quillon_layer_library(<layer>): the library quillon_<layer>, its sources added by the folder's own
# CMakeLists.txt with target_sources. A layer named *_ui is a window library over Qt 6 Widgets; a
# reserved layer (one whose folder does not exist yet) is a placeholder without sources.
function(quillon_layer_library layer)
    if(NOT layer IN_LIST QUILLON_LAYERS)
        message(FATAL_ERROR "${layer} is no layer of cmake/LayerTable.cmake")
    endif()
    set(lib quillon_${layer})
    set(uses "")
    foreach(used ${QUILLON_USES_${layer}})
        list(APPEND uses quillon_${used})
    endforeach()
    if(layer IN_LIST QUILLON_RESERVED_LAYERS)
        add_library(${lib} INTERFACE)
        target_link_libraries(${lib} INTERFACE ${uses})
        return()
    endif()
    add_library(${lib} STATIC)
    target_link_libraries(${lib} PUBLIC ${uses})
    add_dependencies(${lib} quillon_layer_check)
    if(layer MATCHES "_ui$")
        set_target_properties(${lib} PROPERTIES AUTOMOC ON)
        target_link_libraries(${lib} PUBLIC Qt6::Widgets Qt6::PrintSupport)
        # The model's namespace `signals` would clash with Qt's keyword macros: windows write Q_SIGNALS,
        # Q_SLOTS and Q_EMIT.
        target_compile_definitions(${lib} PUBLIC QT_NO_KEYWORDS)
    endif()
endfunction()
