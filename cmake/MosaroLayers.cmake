# The layers of the game, each a static library of its own source folder that sees only its own
# headers and those of the layers below it:
#
#   platform <- core <- board <- progress ----.
#                  \                           \
#                   '-- services -------------- modes <- challenges <- ui <- app
#
# Every layer's headers are reached through an include root of its own in the build tree
# (layers/<name>/<name> links to src/<name>), and a layer's library puts only that root on the
# include path of what links it. So `#include "modes/..."` in board fails to compile: the board
# library links nothing that carries the modes root.

# mosaro_layer_root(name): the include root of src/<name>, made once (the folder may not exist
# yet: then the root is empty).
function(mosaro_layer_root name out)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/${name} AND NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# mosaro_layer(name [BELOW layer...] [LINKS target...] [EXCLUDE regex]): the library mosaro_<name>
# of every .cpp below src/<name>, linking the layers it stands on (BELOW) and other libraries
# (LINKS). A folder without sources yet becomes an interface library, so a layer can be named
# before its first file exists.
function(mosaro_layer name)
  cmake_parse_arguments(LAYER "" "EXCLUDE" "BELOW;LINKS" ${ARGN})
  mosaro_layer_root(${name} root)
  mosaro_glob(sources src/${name})
  if(LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
  endif()
  set(below)
  foreach(layer ${LAYER_BELOW})
    list(APPEND below mosaro_${layer})
  endforeach()
  if(sources)
    add_library(mosaro_${name} STATIC ${sources})
    target_include_directories(mosaro_${name} PUBLIC ${root})
    target_link_libraries(mosaro_${name} PUBLIC ${below} ${LAYER_LINKS} PRIVATE mosaro_warnings)
    mosaro_precompile(mosaro_${name})
  else()
    add_library(mosaro_${name} INTERFACE)
    target_include_directories(mosaro_${name} INTERFACE ${root})
    target_link_libraries(mosaro_${name} INTERFACE ${below} ${LAYER_LINKS})
  endif()
endfunction()
