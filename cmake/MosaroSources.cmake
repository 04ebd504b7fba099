# mosaro_glob(VAR dir...): every .cpp below the given source folders.
function(mosaro_glob var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# mosaro_precompile(target): the shared precompiled header (off with -DMOSARO_PCH=OFF).
option(MOSARO_PCH "Precompile the heavy shared headers" ON)
function(mosaro_precompile target)
  if(MOSARO_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
  endif()
endfunction()
