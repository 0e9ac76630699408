# vireldo_embed_file(<file> <header> <name>): writes a header that holds the file's bytes as
# `inline constexpr std::uint8_t generated::<name>[]`, made again whenever the file changes.
function(vireldo_embed_file file header name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  file(WRITE ${header}.tmp
    "// Generated from ${file}: do not edit.\n#pragma once\n\n#include <cstdint>\n\n"
    "namespace generated {\ninline constexpr std::uint8_t ${name}[] = {\n${bytes}\n};\n}\n")
  file(COPY_FILE ${header}.tmp ${header} ONLY_IF_DIFFERENT)
  file(REMOVE ${header}.tmp)
endfunction()
