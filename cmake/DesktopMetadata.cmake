# The program's identity on a Linux desktop: the AppStream component id, which also names the
# desktop entry and the metainfo file, and the metainfo written from the maker's settings.

# The id is a reverse-DNS name (org.example.vireldo): desktops and software centres take it as a
# file name and a D-Bus style name, so each dot-separated part starts with a letter or an
# underscore and holds only letters, digits and underscores.
function(vireldo_check_app_id id)
  if(NOT id MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$")
    message(FATAL_ERROR
      "VIRELDO_APP_ID must be a reverse-DNS name such as org.example.vireldo: at least two "
      "dot-separated parts of letters, digits and underscores, none starting with a digit, got: [${id}]")
  endif()
endfunction()

# text as XML character data: the maker's name is free text, and one "&" or "<" in it would
# make the whole metainfo unreadable.
function(vireldo_xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes the metainfo from template, filling in VIRELDO_APP_ID, VIRELDO_MAKER_NAME,
# VIRELDO_WEB_ADDRESS, VIRELDO_VERSION and VIRELDO_RELEASE_DATE as the caller has them.
function(vireldo_write_metainfo template output)
  vireldo_xml_text(metainfo_app_id "${VIRELDO_APP_ID}")
  vireldo_xml_text(metainfo_maker_name "${VIRELDO_MAKER_NAME}")
  vireldo_xml_text(metainfo_web_address "${VIRELDO_WEB_ADDRESS}")
  vireldo_xml_text(metainfo_version "${VIRELDO_VERSION}")
  vireldo_xml_text(metainfo_release_date "${VIRELDO_RELEASE_DATE}")
  configure_file(${template} ${output} @ONLY)
endfunction()
