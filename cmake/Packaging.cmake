# The Linux program as a Debian package: `cpack` in the build folder writes
# vireldo_<version>_<architecture>.deb with the program, its desktop entry, icons and metainfo
# under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vireldo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${VIRELDO_MAKER_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shows where the system keeps its well-known folders")
set(CPACK_PACKAGE_DESCRIPTION [[
Vireldo shows where the operating system keeps its well-known folders.
Pick one of 44 shell folder identifiers by its name, such as CSIDL_DESKTOP
or CSIDL_APPDATA, and it shows the folder's path and the identifier's
number, and lets you browse the folder at once in a linked folder tree and
file list.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The program's component alone (build folder, project, component, folder): so that making the
# package leaves install_manifest.txt of the user's own install alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};vireldo;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# No e-mail address is among the maker's settings, so the field names the maker alone.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VIRELDO_MAKER_NAME}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VIRELDO_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, and their versions, as dpkg-shlibdeps works them out.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What it needs and links no library of: Qt's X11 platform plugin, without which no window
# opens, and xdg-open, which opens files and the web link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils")
# The architecture is dpkg's own (CPack asks dpkg --print-architecture).

include(CPack)
