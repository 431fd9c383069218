# VST 2.4 interface for JUCE's wrapper and host, made from Debian's fst headers.
#
# fst declares VstSpeakerArrangement::speakers[] without a size; JUCE's VST2 hosting code
# allocates and writes that struct as eight inline speakers, so both copies made here give the
# array a fixed size of 8. The copies are generated into the build tree; system files stay as
# they are.
#
# fst numbers the opcodes and constants it has not identified by their line in fst.h
# (100000 + __LINE__). A host built on the stock header sends those values, so every copy must
# keep the stock line numbers: the plug-in's copy, which adds lines in front, resets the line
# count after them, and a check at configure time compares every such value with the stock
# header's.
#
# Results:
#   AMPLIORA_VST2_SHIM_DIR  the plug-in's interface (JUCE's VST2 SDK path): a system header,
#                           without fst's "#warning" notes to its own authors.
#   AMPLIORA_VST2_HOST_DIR  a host's interface: the stock header with only the speakers fix, as
#                           a third-party host built on Debian's fst sees it.
find_path(FST_INCLUDE_DIR NAMES pluginterfaces/fst/fst.h REQUIRED)

set(AMPLIORA_VST2_SHIM_DIR "${CMAKE_BINARY_DIR}/vst2shim")
set(AMPLIORA_VST2_HOST_DIR "${CMAKE_BINARY_DIR}/vst2host")
set(_fst_stock_file "${FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_fst_stock_file}")

file(READ "${_fst_stock_file}" _fst_header)
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];"
       _fst_host_header "${_fst_header}")
if(_fst_host_header STREQUAL _fst_header)
  message(FATAL_ERROR "fst.h no longer declares speakers[] as expected; review the VST2 shim")
endif()

# The notes become empty lines, so the line count stays.
string(REGEX REPLACE "\n[ \t]*#[ \t]*warning[^\n]*" "\n" _fst_shim_header "${_fst_host_header}")

function(_ampliora_write_vst2_interface dir header)
  file(WRITE "${dir}/pluginterfaces/fst/fst.h" "${header}")
  foreach(_name aeffect aeffectx)
    file(WRITE "${dir}/pluginterfaces/vst2.x/${_name}.h"
         "#pragma once\n#ifndef FST2VST\n#define FST2VST 1\n#endif\n#include \"../fst/fst.h\"\n")
  endforeach()
endfunction()

_ampliora_write_vst2_interface("${AMPLIORA_VST2_SHIM_DIR}"
  "#if defined(__GNUC__)\n#pragma GCC system_header\n#endif\n#line 1\n${_fst_shim_header}")
_ampliora_write_vst2_interface("${AMPLIORA_VST2_HOST_DIR}" "${_fst_host_header}")

# The check: one small source, compiled against the stock header and against the shim, records
# every enumerator that fst declares through its opcode, category, speaker and constant macros
# as a string in the binary ("FSTVALUE:<name>=<sign><digits>"), and the two lists must agree.
# Compiling only (no run) keeps it usable when cross-compiling.
string(REGEX MATCHALL
       "\n[ \t]*FST_(HOST_OPCODE|EFFECT_OPCODE|EFFECT_CATEGORY|SPEAKER|CONSTANT)(_EXPERIMENTAL|_UNKNOWN)?\\([ \t]*[A-Za-z0-9_]+"
       _fst_declarations "${_fst_header}")
set(_fst_prefix_HOST_OPCODE audioMaster)
set(_fst_prefix_EFFECT_OPCODE eff)
set(_fst_prefix_EFFECT_CATEGORY kPlugCateg)
set(_fst_prefix_SPEAKER kSpeaker)
set(_fst_prefix_CONSTANT kVst)
set(_fst_check_source "#define FST_DONT_DEPRECATE_UNKNOWN 1\n#include <pluginterfaces/vst2.x/aeffectx.h>\n")
string(APPEND _fst_check_source "#define FST_DIGIT(v, p) (char) ('0' + (int) (((v) < 0 ? -(long long) (v) : (long long) (v)) / p % 10))\n")
string(APPEND _fst_check_source "#define FST_VALUE(v) (v) < 0 ? '-' : '+', FST_DIGIT (v, 1000000000LL), FST_DIGIT (v, 100000000LL), FST_DIGIT (v, 10000000LL), FST_DIGIT (v, 1000000LL), FST_DIGIT (v, 100000LL), FST_DIGIT (v, 10000LL), FST_DIGIT (v, 1000LL), FST_DIGIT (v, 100LL), FST_DIGIT (v, 10LL), FST_DIGIT (v, 1LL)\n")
set(_fst_entries "")
set(_fst_count 0)
foreach(_declaration IN LISTS _fst_declarations)
  string(REGEX REPLACE ".*FST_([A-Z_]+)\\([ \t]*([A-Za-z0-9_]+)" "\\1;\\2" _parts "${_declaration}")
  list(GET _parts 0 _family)
  list(GET _parts 1 _suffix)
  string(REGEX REPLACE "_(EXPERIMENTAL|UNKNOWN)$" "" _family "${_family}")
  set(_name "${_fst_prefix_${_family}}${_suffix}")
  string(REGEX REPLACE "(.)" "'\\1'," _name_chars "FSTVALUE:${_name}=")
  string(APPEND _fst_check_source "const char fstValue${_fst_count}[] = { ${_name_chars} FST_VALUE (${_name}), 0 };\n")
  string(APPEND _fst_entries "  sum += fstValue${_fst_count}[argc];\n")
  math(EXPR _fst_count "${_fst_count} + 1")
endforeach()
if(_fst_count LESS 100)
  message(FATAL_ERROR "found only ${_fst_count} enumerators in fst.h; review the VST2 shim check")
endif()
string(APPEND _fst_check_source "int main (int argc, char** argv)\n{\n  int sum = 0;\n  (void) argv;\n${_fst_entries}  return sum;\n}\n")
set(_fst_check_dir "${CMAKE_BINARY_DIR}/vst2check")
file(WRITE "${_fst_check_dir}/values.c" "${_fst_check_source}")

function(_ampliora_vst2_values out_var label include_dir)
  try_compile(_compiled "${_fst_check_dir}/${label}" SOURCES "${_fst_check_dir}/values.c"
              CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${include_dir}"
              OUTPUT_VARIABLE _log
              COPY_FILE "${_fst_check_dir}/${label}.bin")
  if(NOT _compiled)
    message(FATAL_ERROR "VST2 interface check: values.c does not compile against the ${label} header:\n${_log}")
  endif()
  file(STRINGS "${_fst_check_dir}/${label}.bin" _values REGEX "^FSTVALUE:")
  set(${out_var} "${_values}" PARENT_SCOPE)
endfunction()

# The stock header seen through the same include as the shim.
file(WRITE "${_fst_check_dir}/stock/pluginterfaces/vst2.x/aeffectx.h"
     "#define FST2VST 1\n#include \"${_fst_stock_file}\"\n")
_ampliora_vst2_values(_stock_values stock "${_fst_check_dir}/stock")
_ampliora_vst2_values(_shim_values shim "${AMPLIORA_VST2_SHIM_DIR}")
list(LENGTH _stock_values _stock_count)
if(NOT _stock_count EQUAL _fst_count)
  message(FATAL_ERROR "VST2 interface check: read ${_stock_count} of ${_fst_count} values")
endif()
if(NOT _stock_values STREQUAL _shim_values)
  set(_differences "")
  foreach(_value IN LISTS _shim_values)
    if(NOT _value IN_LIST _stock_values)
      string(APPEND _differences "\n  shim ${_value}")
    endif()
  endforeach()
  message(FATAL_ERROR "The VST2 shim's enumerator values differ from stock fst.h:${_differences}")
endif()

juce_set_vst2_sdk_path("${AMPLIORA_VST2_SHIM_DIR}")
