# Debian's JUCE leaves zlib, libpng and libjpeg to the system. For Windows they are static MinGW
# libraries: zlib from Debian's MinGW package, libpng and libjpeg built by
# scripts/build-windows.sh into AMPLIORA_WINDOWS_DEPS_PREFIX.
set(AMPLIORA_WINDOWS_DEPS_PREFIX "" CACHE PATH "Prefix of the static MinGW libpng and libjpeg")
if(NOT AMPLIORA_WINDOWS_DEPS_PREFIX)
  message(FATAL_ERROR "Set AMPLIORA_WINDOWS_DEPS_PREFIX (scripts/build-windows.sh does)")
endif()

foreach(_lib png16 jpeg)
  find_library(AMPLIORA_${_lib}_LIBRARY NAMES lib${_lib}.a
               PATHS "${AMPLIORA_WINDOWS_DEPS_PREFIX}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()
find_library(AMPLIORA_zlib_LIBRARY NAMES libz.a REQUIRED)

add_library(ampliora_image_libs INTERFACE)
target_include_directories(ampliora_image_libs SYSTEM INTERFACE "${AMPLIORA_WINDOWS_DEPS_PREFIX}/include")
target_link_libraries(ampliora_image_libs INTERFACE
    "${AMPLIORA_png16_LIBRARY}" "${AMPLIORA_jpeg_LIBRARY}" "${AMPLIORA_zlib_LIBRARY}")
