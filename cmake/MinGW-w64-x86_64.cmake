# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix-thread variant: JUCE uses
# std::thread). Modules and executables link libgcc, libstdc++ and winpthread statically, so they
# import only Windows system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(AMPLIORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${AMPLIORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${AMPLIORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${AMPLIORA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW root; programs, JUCE's CMake package and its juceaide
# tool from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${AMPLIORA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Debian installs JUCE's CMake package under the build machine's multiarch folder, which a
# cross build does not search.
if(NOT JUCE_DIR)
  file(GLOB _ampliora_juce_dirs "/usr/lib/*-linux-gnu/cmake/JUCE-*")
  if(_ampliora_juce_dirs)
    list(GET _ampliora_juce_dirs 0 _ampliora_juce_dir)
    set(JUCE_DIR "${_ampliora_juce_dir}" CACHE PATH "JUCE's CMake package" FORCE)
  endif()
endif()

# The fst headers are platform-neutral text that the VST 2.4 shim copies; they live outside the
# MinGW root.
set(FST_INCLUDE_DIR /usr/include CACHE PATH "Folder holding pluginterfaces/fst/fst.h")

# Release files leave out the symbol table and the debug sections of MinGW's own static
# libraries: Windows debuggers do not read them.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
  set(CMAKE_${kind}_LINKER_FLAGS_RELEASE_INIT "-s")
endforeach()
