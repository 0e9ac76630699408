# The web link starts "<opener> <web address>" as one fixed command line, and on Windows the
# command interpreter reads it. An address must therefore be one plain http or https URL: no
# blanks, quotes, control characters, nor anything an interpreter acts on (& | < > ^ % ! ( ) `
# $ ; \ and the like), so that the line can never turn into another command.
function(vireldo_check_web_address address)
  # Letters, digits and the URL characters that no interpreter treats specially.
  set(safe "A-Za-z0-9._~:/?#@+,=*'-")
  if(NOT address MATCHES "^https?://[A-Za-z0-9][${safe}]*$")
    message(FATAL_ERROR
      "VIRELDO_WEB_ADDRESS must be a full http or https URL made of letters, digits and "
      "the characters ${safe} only, got: [${address}]")
  endif()
endfunction()
