# Platform code lives in one file per service and system: Foo_posix.cpp or Foo_win32.cpp.
# vireldo_platform_filter(<var> <files>...) keeps the portable files and those of this system.
function(vireldo_platform_filter out)
  set(kept)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "_win32\\.cpp$")
      if(WIN32)
        list(APPEND kept ${f})
      endif()
    elseif(f MATCHES "_posix\\.cpp$")
      if(NOT WIN32)
        list(APPEND kept ${f})
      endif()
    else()
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Adds the sources of this system (vireldo_platform_filter) to a target; paths are relative to the
# calling CMakeLists.txt. Each folder lists its files: a new file goes into its folder's list.
function(vireldo_add_sources target)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  vireldo_platform_filter(files ${files})
  target_sources(${target} PRIVATE ${files})
endfunction()
