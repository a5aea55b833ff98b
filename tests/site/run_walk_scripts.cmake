# Runs the app's script driver on each walk script, each from a new empty temporary folder
# (the scripts write their screenshots and dumps into the working folder), and fails when a
# run does not end with exit status 0 or a screenshot that the script takes is missing.
#
#   cmake -DSTENWALD=/path/to/stenwald -DSCRIPTS="a.script;b.script" [-DRESOURCES=DIR] -P run_walk_scripts.cmake
#
# RESOURCES: run the scripts on another content folder (stenwald --script FILE --resources DIR).
#
# A failed run keeps its folder and names it; a good one removes it.

if(NOT STENWALD OR NOT SCRIPTS)
  message(FATAL_ERROR "run_walk_scripts.cmake needs -DSTENWALD=... and -DSCRIPTS=...")
endif()

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp_root "$ENV{TMPDIR}")
else()
  set(tmp_root "/tmp")
endif()

set(failures "")
foreach(script IN LISTS SCRIPTS)
  get_filename_component(script_name "${script}" NAME_WE)
  string(RANDOM LENGTH 10 suffix)
  set(work "${tmp_root}/stenwald_walk_${script_name}_${suffix}")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")

  set(resources_args "")
  if(RESOURCES)
    set(resources_args --resources "${RESOURCES}")
  endif()
  execute_process(
    COMMAND "${STENWALD}" --script "${script}" ${resources_args}
    WORKING_DIRECTORY "${work}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 240)

  # Every "shot FILE" of the script must have left a picture behind.
  set(missing "")
  file(STRINGS "${script}" shots REGEX "^shot ")
  foreach(line IN LISTS shots)
    string(REGEX REPLACE "^shot +" "" shot "${line}")
    string(STRIP "${shot}" shot)
    if(NOT EXISTS "${work}/${shot}")
      list(APPEND missing "${shot}")
    else()
      file(SIZE "${work}/${shot}" bytes)
      if(bytes EQUAL 0)
        list(APPEND missing "${shot} (empty)")
      endif()
    endif()
  endforeach()

  if(NOT status STREQUAL "0" OR missing)
    message("${output}")
    message("${script_name}: exit status ${status}; missing screenshots: ${missing}; files kept in ${work}")
    list(APPEND failures "${script_name}")
  else()
    list(LENGTH shots shot_count)
    message("${script_name}: exit status 0, ${shot_count} screenshots")
    file(REMOVE_RECURSE "${work}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "walk scripts failed: ${failures}")
endif()
