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

# Include roots, one per layer. Each layer's target sees its own headers and those of the
# layers it links, and nothing else: an include that points up a layer (or at Qt from a layer
# without Qt) fails to compile with "No such file or directory". A root is a folder of the
# build tree holding links to the layer's source folders (or, for the platform layer, which
# shares its folder with the backends below it, to its own headers only).
set(STENWALD_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include")

# stenwald_include_root(ROOT FOLDER...): ROOT/<folder> links to src/<folder> for each folder.
function(stenwald_include_root root)
  set(dir "${STENWALD_INCLUDE_ROOTS}/${root}")
  foreach(folder ${ARGN})
    get_filename_component(parent "${dir}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${dir}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${dir}/${folder}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# stenwald_header_root(ROOT FOLDER): ROOT/<folder>/<name>.hpp links to each header of
# src/<folder> itself (not of its subfolders). Headers added later are linked at the next
# configure, which the glob's CONFIGURE_DEPENDS triggers.
function(stenwald_header_root root folder)
  set(dir "${STENWALD_INCLUDE_ROOTS}/${root}/${folder}")
  file(MAKE_DIRECTORY "${dir}")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.hpp")
  foreach(header ${headers})
    get_filename_component(name "${header}" NAME)
    if(NOT IS_SYMLINK "${dir}/${name}")
      file(CREATE_LINK "${header}" "${dir}/${name}" SYMBOLIC)
    endif()
  endforeach()
endfunction()
