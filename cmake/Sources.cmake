# Sources are picked up by folder so that adding a file needs no CMake edit.
function(shelter_glob out dir)
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT _found)
    # An empty library is not allowed; keep a placeholder translation unit.
    set(_stub ${CMAKE_BINARY_DIR}/stubs/${dir}/empty.cpp)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stubs/${dir})
    if(NOT EXISTS ${_stub})
      file(WRITE ${_stub} "// placeholder for an empty folder\n")
    endif()
    set(_found ${_stub})
  endif()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()
