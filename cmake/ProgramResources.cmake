# The Windows program's resources: its icon, its manifest and a version record of the given
# version (four numbers, a.b.c.d), written to output for the resource compiler.
function(vireldo_write_program_resources output version)
  if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "A version record takes four numbers a.b.c.d, got: [${version}]")
  endif()
  set(VIRELDO_RC_VERSION ${version})
  string(REPLACE "." "," VIRELDO_RC_VERSION_COMMAS ${version})
  set(VIRELDO_APP_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/src/app/resources)
  configure_file(${VIRELDO_APP_RESOURCE_DIR}/vireldo.rc.in ${output} @ONLY)
endfunction()
