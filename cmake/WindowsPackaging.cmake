# The Windows program as Windows users get it: a Windows Installer package (wixl) and a portable
# zip (CPack), both carrying one stripped copy of vireldo.exe that is signed when a certificate is
# given (cmake/SignFile.cmake). The build writes
#   build-win/vireldo-<version>.msi          per user by default (VIRELDO_MSI_SCOPE)
#   build-win/package/vireldo.exe            the copy both packages carry
# and `cpack` in the build folder writes vireldo-<version>-win64.zip (scripts/package-windows).
include(${CMAKE_CURRENT_LIST_DIR}/DesktopMetadata.cmake) # vireldo_xml_text

find_program(VIRELDO_WIXL wixl DOC "wixl of msitools, which builds the Windows Installer package")
if(NOT VIRELDO_WIXL)
  if(CMAKE_HOST_UNIX)
    message(FATAL_ERROR "The Windows packages need wixl (Debian's package wixl; scripts/install-deps installs it)")
  endif()
  message(STATUS "No wixl on this system: the build makes no Windows packages")
  return()
endif()

set(VIRELDO_MSI_SCOPE perUser CACHE STRING
    "Who the MSI installs for: perUser (no administrator, %LOCALAPPDATA%\\Programs) or perMachine (Program Files, every user)")
set_property(CACHE VIRELDO_MSI_SCOPE PROPERTY STRINGS perUser perMachine)
if(NOT VIRELDO_MSI_SCOPE MATCHES "^(perUser|perMachine)$")
  message(FATAL_ERROR "VIRELDO_MSI_SCOPE must be perUser or perMachine, got: [${VIRELDO_MSI_SCOPE}]")
endif()

# Signing: paths only, never the key's text. Empty settings fall back to the same names in the
# environment of the build, so a CI secret needs no configure step.
set(VIRELDO_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate (PEM, or DER/SPC) for vireldo.exe and the MSI")
set(VIRELDO_SIGN_KEY "" CACHE FILEPATH "The certificate's private key (PEM or DER)")
set(VIRELDO_SIGN_PASSWORD_FILE "" CACHE FILEPATH "A file holding the key's password, when it has one")
set(VIRELDO_SIGN_TIMESTAMP_URL "" CACHE STRING "A time-stamping server (RFC 3161), so the signature outlives the certificate")

set(VIRELDO_WINDOWS_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(VIRELDO_SIGN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SignFile.cmake)

# The product code of one version in one scope: new for every version, as a major upgrade needs,
# and the same on every build of that version, so that a build can name what it installed.
function(vireldo_msi_product_code out version scope)
  string(UUID code NAMESPACE 4C1B2F0E-8E3D-4F7A-9B52-6D0A1E7C3F21 NAME "Vireldo ${version} ${scope}" TYPE SHA1 UPPER)
  set(${out} ${code} PARENT_SCOPE)
endfunction()

# The commands that copy input to output and sign the copy as the settings (or the environment)
# ask.
function(vireldo_sign_commands out input output)
  set(${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
            -DCERT=${VIRELDO_SIGN_CERT} -DKEY=${VIRELDO_SIGN_KEY}
            -DPASSWORD_FILE=${VIRELDO_SIGN_PASSWORD_FILE} -DTIMESTAMP_URL=${VIRELDO_SIGN_TIMESTAMP_URL}
            -DDESCRIPTION=Vireldo -DWEB_ADDRESS=${VIRELDO_WEB_ADDRESS}
            -P ${VIRELDO_SIGN_SCRIPT}
    PARENT_SCOPE)
endfunction()

# vireldo_add_msi(<target> PROGRAM <exe> [PROGRAM_TARGET <target that builds it>]
#                 VERSION <a.b.c.d> SCOPE <perUser|perMachine> OUTPUT <msi> [SIGN] [ALL])
# Builds the package of that program; SIGN signs it as the settings ask. The target's property
# VIRELDO_PRODUCT_CODE names the package's product code.
function(vireldo_add_msi target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SIGN;ALL" "PROGRAM;PROGRAM_TARGET;VERSION;SCOPE;OUTPUT" "")
  vireldo_msi_product_code(product_code ${arg_VERSION} ${arg_SCOPE})
  vireldo_xml_text(maker "${VIRELDO_MAKER_NAME}")
  vireldo_xml_text(web_address "${VIRELDO_WEB_ADDRESS}")
  set(wxs ${PROJECT_SOURCE_DIR}/packaging/windows/vireldo.wxs)
  set(icon ${PROJECT_SOURCE_DIR}/src/app/resources/mainicon.ico)
  set(built ${arg_OUTPUT})
  set(sign)
  if(arg_SIGN)
    # The unsigned package is an intermediate, kept out of the way of the one to ship.
    set(built ${VIRELDO_WINDOWS_PACKAGE_DIR}/${target}.unsigned.msi)
    vireldo_sign_commands(sign ${built} ${arg_OUTPUT})
  endif()
  # wixl 0.101 finds a Source only by a path relative to where it runs.
  file(RELATIVE_PATH program ${CMAKE_BINARY_DIR} ${arg_PROGRAM})
  file(RELATIVE_PATH icon_here ${CMAKE_BINARY_DIR} ${icon})
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VIRELDO_WINDOWS_PACKAGE_DIR}
    COMMAND ${VIRELDO_WIXL} --arch x64 -o ${built}
            -D Version=${arg_VERSION} -D ProductCode=${product_code} -D Scope=${arg_SCOPE}
            -D "Maker=${maker}" -D "WebAddress=${web_address}"
            -D Program=${program} -D Icon=${icon_here} ${wxs}
    ${sign}
    DEPENDS ${wxs} ${icon} ${arg_PROGRAM} ${arg_PROGRAM_TARGET} ${VIRELDO_SIGN_SCRIPT}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Building the Windows Installer package ${arg_OUTPUT}"
    VERBATIM)
  set(all)
  if(arg_ALL)
    set(all ALL)
  endif()
  add_custom_target(${target} ${all} DEPENDS ${arg_OUTPUT})
  set_target_properties(${target} PROPERTIES VIRELDO_PRODUCT_CODE ${product_code} VIRELDO_MSI ${arg_OUTPUT})
endfunction()

# The copy of the program the packages carry: without its debugging sections (nine tenths of
# its size), then signed.
set(VIRELDO_PACKAGED_PROGRAM ${VIRELDO_WINDOWS_PACKAGE_DIR}/vireldo.exe)
vireldo_sign_commands(sign_program ${VIRELDO_WINDOWS_PACKAGE_DIR}/vireldo.stripped.exe ${VIRELDO_PACKAGED_PROGRAM})
add_custom_command(OUTPUT ${VIRELDO_PACKAGED_PROGRAM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VIRELDO_WINDOWS_PACKAGE_DIR}
  COMMAND ${CMAKE_STRIP} --strip-debug -o ${VIRELDO_WINDOWS_PACKAGE_DIR}/vireldo.stripped.exe $<TARGET_FILE:vireldo>
  ${sign_program}
  DEPENDS vireldo ${VIRELDO_SIGN_SCRIPT}
  COMMENT "Preparing vireldo.exe for the packages"
  VERBATIM)
add_custom_target(vireldo_packaged_program ALL DEPENDS ${VIRELDO_PACKAGED_PROGRAM})

set(VIRELDO_MSI ${CMAKE_BINARY_DIR}/vireldo-${PROJECT_VERSION}.msi)
vireldo_add_msi(vireldo_msi ALL SIGN PROGRAM ${VIRELDO_PACKAGED_PROGRAM} VERSION ${PROJECT_VERSION}
                SCOPE ${VIRELDO_MSI_SCOPE} OUTPUT ${VIRELDO_MSI})

# The portable zip: vireldo-<version>-win64/ with the program and a short README, runnable from
# any folder (the program links its runtime statically). Its own component, out of a plain
# `cmake --install`.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${VIRELDO_WINDOWS_PACKAGE_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${VIRELDO_PACKAGED_PROGRAM} ${VIRELDO_WINDOWS_PACKAGE_DIR}/README.txt
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vireldo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${VIRELDO_MAKER_NAME}")
set(CPACK_PACKAGE_FILE_NAME vireldo-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};portable;/")
include(CPack)
