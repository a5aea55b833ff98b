# stenwald_glob(VAR dir...): the .cpp files of the given folders (not recursive).
function(stenwald_glob var)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB files CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND result ${files})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# stenwald_add_test(NAME SOURCES ... LIBS ... LABELS ...): one GoogleTest executable whose
# tests are registered with CTest one by one; each also holds the tests' sanitizer settings.
function(stenwald_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/sanitizer_options.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# stenwald_library(NAME SOURCES...): a static library; a layer whose folder holds no source
# yet still gets a target, so that the targets above it link.
function(stenwald_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(empty "${CMAKE_BINARY_DIR}/empty_${name}.cpp")
    if(NOT EXISTS "${empty}")
      file(WRITE "${empty}" "// no sources yet\n")
    endif()
    set(sources "${empty}")
  endif()
  add_library(${name} STATIC ${sources})
endfunction()
