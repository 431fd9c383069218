# Compile definitions every JUCE build of this project shares. Debian's JUCE links the system
# zlib/png/jpeg and ships without its bundled FLAC and Ogg code.
set(AMPLIORA_JUCE_DEFINITIONS
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0)

# Gives a target JUCE's include paths and definitions of another target that compiled the
# JUCE modules, without compiling the modules a second time.
function(ampliora_use_juce_headers_of target juce_target)
  target_include_directories(${target} PRIVATE
      $<TARGET_PROPERTY:${juce_target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE
      $<TARGET_PROPERTY:${juce_target},COMPILE_DEFINITIONS>)
endfunction()
