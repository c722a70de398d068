# Folder-per-target helpers: a library or test executable takes every source
# file of its folder, so adding a file needs no edit here.

# quorvel_library(NAME [LINK deps...]): static library from the folder's *.cpp.
# A folder without sources yet gives an INTERFACE library, so dependents link.
function(quorvel_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    quorvel_target_options(${name})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# quorvel_test_folder(NAME [LINK deps...]): one GoogleTest executable from the
# folder's *_test.cpp files (and any other *.cpp beside them as test helpers).
function(quorvel_test_folder name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  quorvel_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUORVEL_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()
