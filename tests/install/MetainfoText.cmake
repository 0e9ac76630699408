# The metainfo stays well-formed XML, and says what the maker set, whatever characters the
# maker's name holds. Run as: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P MetainfoText.cmake
cmake_minimum_required(VERSION 3.21)
include(${SOURCE_DIR}/cmake/DesktopMetadata.cmake)

set(VIRELDO_APP_ID org.example.vireldo)
set(VIRELDO_WEB_ADDRESS "https://vireldo.example.org/a?b=c")
set(VIRELDO_VERSION 1.0.0.0)
set(VIRELDO_RELEASE_DATE 2026-12-16)
set(case 0)

# The maker's name as set, and as it must stand in the file.
function(check_maker_name VIRELDO_MAKER_NAME expected)
  math(EXPR case "${case} + 1")
  set(case ${case} PARENT_SCOPE)
  set(file ${WORK_DIR}/metainfo-${case}/${VIRELDO_APP_ID}.metainfo.xml)
  vireldo_write_metainfo(${SOURCE_DIR}/src/app/resources/vireldo.metainfo.xml.in ${file})
  file(READ ${file} text)
  string(FIND "${text}" "<developer_name>${expected}</developer_name>" at)
  if(at EQUAL -1)
    message(SEND_ERROR "[${VIRELDO_MAKER_NAME}] does not stand as [${expected}] in ${file}")
  endif()
  execute_process(COMMAND appstreamcli validate --no-net --strict ${file}
                  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "the metainfo for the maker [${VIRELDO_MAKER_NAME}] does not validate:\n${report}")
  endif()
endfunction()

check_maker_name("Vireldo Project" "Vireldo Project")
check_maker_name("Smith & Sons" "Smith &amp; Sons")
check_maker_name("<Tools> \"R\" Us" "&lt;Tools&gt; &quot;R&quot; Us")
check_maker_name("Müller & Söhne ©" "Müller &amp; Söhne ©")
check_maker_name("Tom&amp;Jerry" "Tom&amp;amp;Jerry")
