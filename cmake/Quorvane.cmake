# Small helpers shared by every folder's CMakeLists.txt.

# qv_library(NAME DIR <dir> [DEPS ...]): a static library from every .cpp under DIR.
function(qv_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    # A module whose sources are not written yet: an empty interface keeps the tree
    # configurable.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# qv_test(NAME DIR <dir> [DEPS ...] [LABELS ...]): one GoogleTest executable from every
# *_test.cpp under DIR (a subfolder with a CMakeLists.txt of its own is a test of its own
# and left out), registered with CTest. Every test carries the labels of its module: each
# folder on its path below tests/ (tests/game/puzzle -> "game", "puzzle"), plus LABELS for
# what it needs (window, jvm, network, ...). CI and developers run or skip groups by label.
function(qv_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*_test.cpp)
  file(GLOB_RECURSE own CONFIGURE_DEPENDS ${A_DIR}/*/CMakeLists.txt)
  foreach(f ${own})
    get_filename_component(sub ${f} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/StoreGuard.cpp)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             QV_RESOURCES_DIR="${QV_RESOURCES_DIR}"
                                             QV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  qv_module_labels(labels ${A_DIR})
  list(APPEND labels ${A_LABELS})
  list(REMOVE_DUPLICATES labels)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  # The labels are set by a script of our own that runs after discovery: a list given to
  # gtest_discover_tests(PROPERTIES) loses all but its first item on the way.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# qv_module_labels(VAR DIR): the module labels of a test folder, one per folder on its path
# below tests/ ("engine;storage" for tests/engine/storage).
function(qv_module_labels var dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  if(rel MATCHES "^\\.\\.")
    message(FATAL_ERROR "qv_module_labels: ${dir} is not below tests/")
  endif()
  string(REPLACE "/" ";" parts "${rel}")
  set(${var} ${parts} PARENT_SCOPE)
endfunction()

# qv_labels(TEST... LABELS ...): a test that is not GoogleTest (a script run by add_test)
# gets its module labels from the folder that adds it, plus LABELS.
function(qv_labels)
  cmake_parse_arguments(A "" "" "LABELS" ${ARGN})
  qv_module_labels(labels ${CMAKE_CURRENT_SOURCE_DIR})
  list(APPEND labels ${A_LABELS})
  list(REMOVE_DUPLICATES labels)
  set_tests_properties(${A_UNPARSED_ARGUMENTS} PROPERTIES LABELS "${labels}")
endfunction()
