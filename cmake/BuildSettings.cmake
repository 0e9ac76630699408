# The maker's settings. They are fixed data of the program, chosen at build time.
set(VIRELDO_MAKER_NAME "Vireldo Project" CACHE STRING "The maker's name (version record)")
set(VIRELDO_MAKER_NOTICE "© 2026 Vireldo Project. Free to use." CACHE STRING "The maker's notice in the footer")
set(VIRELDO_WEB_ADDRESS "https://vireldo.example.org/" CACHE STRING "The maker's web address (a full http or https URL)")
set(VIRELDO_APP_ID "org.example.vireldo" CACHE STRING
    "The program's reverse-DNS id on a Linux desktop: names its desktop entry and AppStream metainfo")
include(${CMAKE_CURRENT_LIST_DIR}/DesktopMetadata.cmake)
vireldo_check_app_id("${VIRELDO_APP_ID}")

set(VIRELDO_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${VIRELDO_GENERATED_DIR}/BuildSettings.h @ONLY)
