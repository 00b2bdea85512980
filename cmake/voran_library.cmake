# voran_library(NAME [SHARED] [EXCLUDE FILE...]): one library per source
# folder, made of every .cpp in that folder (main.cpp and the EXCLUDE files
# excepted: a lighter library of their own takes those), with the repository
# root as include root so that headers are named by their path
# ("console/screen/image.h").
function(voran_library name)
  cmake_parse_arguments(ARG "SHARED" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "voran_library(${name}): no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  elseif(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
