# VST 2.4 interface for JUCE's wrapper and host, made from Debian's fst headers.
# fst declares VstSpeakerArrangement::speakers[] without a size; JUCE's VST2 hosting code
# allocates and writes that struct as eight inline speakers, so the shim gives the array a
# fixed size of 8. The patched copy is generated into the build tree; system files stay as
# they are.
find_path(FST_INCLUDE_DIR NAMES pluginterfaces/fst/fst.h REQUIRED)

set(AMPLIORA_VST2_SHIM_DIR "${CMAKE_BINARY_DIR}/vst2shim")
file(READ "${FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h" _fst_header)
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];"
       _fst_patched "${_fst_header}")
if(_fst_patched STREQUAL _fst_header)
  message(FATAL_ERROR "fst.h no longer declares speakers[] as expected; review the VST2 shim")
endif()
# Treated as a system header, without its "#warning" notes to its own authors: its warnings
# are not ours to fix.
string(REGEX REPLACE "\n[ \t]*#[ \t]*warning[^\n]*" "\n" _fst_patched "${_fst_patched}")
file(WRITE "${AMPLIORA_VST2_SHIM_DIR}/pluginterfaces/fst/fst.h"
     "#if defined(__GNUC__)\n#pragma GCC system_header\n#endif\n${_fst_patched}")

foreach(_name aeffect aeffectx)
  file(WRITE "${AMPLIORA_VST2_SHIM_DIR}/pluginterfaces/vst2.x/${_name}.h"
       "#pragma once\n#ifndef FST2VST\n#define FST2VST 1\n#endif\n#include \"../fst/fst.h\"\n")
endforeach()

juce_set_vst2_sdk_path("${AMPLIORA_VST2_SHIM_DIR}")
