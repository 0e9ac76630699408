# The program's layers link only downward:
#   system <- shell <- framework <- framework backend (qt or win32) <- app
# (shell/qt holds the few Qt-only helpers of the shell). vireldo_layer() makes a target one
# layer and checks, whenever the target builds, that its sources include only headers of the
# layers it may see: an include that runs the wrong way fails the build. "<Qt>" among the
# allowed layers lets a layer include Qt's headers; every other layer must stay free of them.
set(VIRELDO_LAYER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckLayerIncludes.cmake)

function(vireldo_layer target layer)
  cmake_parse_arguments(arg "" "" "ALLOWS" ${ARGN})
  # The target's own sources; what code generators (moc, rcc) add lives in the build tree.
  set(sources "$<FILTER:$<FILTER:$<TARGET_PROPERTY:${target},SOURCES>,INCLUDE,\\.(h|cpp)$>,EXCLUDE,_autogen/>")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources)
  file(GENERATE OUTPUT ${list_file} CONTENT "$<JOIN:${sources},\n>\n")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-checked)
  string(REPLACE ";" "," allowed "${arg_ALLOWS}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${layer}" "-DALLOWED=${allowed}" "-DSOURCE_LIST=${list_file}"
            "-DBASE_DIR=${CMAKE_CURRENT_SOURCE_DIR}" "-DSTAMP=${stamp}" -P ${VIRELDO_LAYER_SCRIPT}
    DEPENDS "${sources}" ${list_file} ${VIRELDO_LAYER_SCRIPT}
    COMMENT "Checking the includes of layer ${layer}"
    VERBATIM)
  add_custom_target(${target}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer_check)
endfunction()
