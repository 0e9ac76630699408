# cmake -DINPUT=<file> -DOUTPUT=<file> [-DCERT=<cert> -DKEY=<key> [-DPASSWORD_FILE=<file>]
#       [-DTIMESTAMP_URL=<url>]] [-DDESCRIPTION=<text> -DWEB_ADDRESS=<url>] -P SignFile.cmake
# Copies INPUT to OUTPUT and signs the copy with osslsigncode (Authenticode: a program or a
# Windows Installer package alike). An empty CERT, KEY, PASSWORD_FILE or TIMESTAMP_URL takes
# VIRELDO_SIGN_CERT, VIRELDO_SIGN_KEY, VIRELDO_SIGN_PASSWORD_FILE or VIRELDO_SIGN_TIMESTAMP_URL
# from the environment. With no certificate at all the copy stays unsigned and one line says so;
# a certificate without its key, or a signing that fails, stops the build rather than let an
# unsigned file pass for a signed one.
cmake_minimum_required(VERSION 3.21)

foreach(setting CERT KEY PASSWORD_FILE TIMESTAMP_URL)
  if("${${setting}}" STREQUAL "" AND NOT "$ENV{VIRELDO_SIGN_${setting}}" STREQUAL "")
    set(${setting} "$ENV{VIRELDO_SIGN_${setting}}")
  endif()
endforeach()
get_filename_component(name "${OUTPUT}" NAME)

if("${CERT}" STREQUAL "")
  file(COPY_FILE "${INPUT}" "${OUTPUT}")
  message(STATUS "Not signing ${name}: no certificate given (VIRELDO_SIGN_CERT and VIRELDO_SIGN_KEY)")
  return()
endif()
if("${KEY}" STREQUAL "")
  message(FATAL_ERROR "Cannot sign ${name}: VIRELDO_SIGN_CERT is given but VIRELDO_SIGN_KEY, its key, is not")
endif()
foreach(file "${CERT}" "${KEY}" "${PASSWORD_FILE}")
  if(NOT "${file}" STREQUAL "" AND NOT EXISTS "${file}")
    message(FATAL_ERROR "Cannot sign ${name}: no file ${file}")
  endif()
endforeach()
find_program(osslsigncode osslsigncode)
if(NOT osslsigncode)
  message(FATAL_ERROR "Cannot sign ${name}: no osslsigncode (Debian's package osslsigncode)")
endif()

set(options -certs "${CERT}" -key "${KEY}" -h sha256)
if(NOT "${PASSWORD_FILE}" STREQUAL "")
  list(APPEND options -readpass "${PASSWORD_FILE}")
endif()
if(NOT "${DESCRIPTION}" STREQUAL "")
  list(APPEND options -n "${DESCRIPTION}")
endif()
if(NOT "${WEB_ADDRESS}" STREQUAL "")
  list(APPEND options -i "${WEB_ADDRESS}")
endif()
if(NOT "${TIMESTAMP_URL}" STREQUAL "")
  list(APPEND options -ts "${TIMESTAMP_URL}")
endif()
# osslsigncode will not write over its output.
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${osslsigncode}" sign ${options} -in "${INPUT}" -out "${OUTPUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "Signing ${name} failed:\n${out}")
endif()
message(STATUS "Signed ${name} with ${CERT}")
