# JUCE is compiled once per configuration into a static library that every Kavro target links.
# The library re-exports the module include paths and definitions it was compiled with, so
# code that includes JUCE headers sees exactly the same configuration.

set(KAVRO_JUCE_DEFINITIONS
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# What the core library and its tests use; juce_audio_processors brings the GUI modules with it.
set(KAVRO_JUCE_MODULES
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_audio_basics
    juce::juce_dsp
    juce::juce_gui_extra
    juce::juce_gui_basics
    juce::juce_graphics
    juce::juce_data_structures
    juce::juce_events
    juce::juce_core)
# The plug-in's Standalone needs the device and player modules too.
if(NOT KAVRO_CORE_ONLY AND NOT KAVRO_SANITIZE)
    list(APPEND KAVRO_JUCE_MODULES juce::juce_audio_utils juce::juce_audio_devices)
endif()

# kavro_add_juce_library(<name>): the modules above as one static library.
function(kavro_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE ${KAVRO_JUCE_MODULES}
        PUBLIC juce::juce_recommended_config_flags
               # Debian's JUCE links the system libpng and libjpeg; with --as-needed they must
               # follow this library on every link line.
               juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(${name} PUBLIC ${KAVRO_JUCE_DEFINITIONS})
    target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
    kavro_apply_juce_sanitizers(${name})
endfunction()
