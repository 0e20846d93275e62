# Fails when the simulated board includes more of the host than it may: its own files, the platform
# layer, the link's protocol definitions, the sample record, the signal catalogs' bit maps and the
# trigger sequencer's evaluation, never the host's documents, windows or subsystems.
file(GLOB_RECURSE sources ${ROOT}/sim/*.h ${ROOT}/sim/*.cpp)
set(bad "")
foreach(f ${sources})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        if(NOT line MATCHES "\"(sim|link|records|signals|sequencer|platform)/" OR line MATCHES "/ui/")
            list(APPEND bad "${f}: ${line}")
        endif()
    endforeach()
endforeach()
if(bad)
    message(FATAL_ERROR "The simulated board includes the host's model: ${bad}")
endif()
