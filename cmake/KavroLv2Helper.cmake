# JUCE's juce_add_plugin reuses a target named juce_lv2_helper when one exists. Ours runs JUCE's
# own manifest generator with HOME inside the build tree, then mends the parameter metadata.
if(NOT TARGET juce_lv2_helper)
    add_library(kavro_turtle_mending STATIC "${PROJECT_SOURCE_DIR}/tools/lv2_helper/TurtleMending.cpp")
    target_include_directories(kavro_turtle_mending PUBLIC "${PROJECT_SOURCE_DIR}/tools/lv2_helper")
    target_compile_features(kavro_turtle_mending PUBLIC cxx_std_17)
    kavro_target_flags(kavro_turtle_mending)

    get_target_property(_kavro_client_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    add_executable(kavro_lv2_turtle_dump
        "${_kavro_client_path}/juce_audio_plugin_client/LV2/juce_LV2TurtleDumpProgram.cpp")
    target_compile_features(kavro_lv2_turtle_dump PRIVATE cxx_std_17)
    target_link_libraries(kavro_lv2_turtle_dump PRIVATE ${CMAKE_DL_LIBS})
    set(THREADS_PREFER_PTHREAD_FLAG ON)
    find_package(Threads REQUIRED)
    target_link_libraries(kavro_lv2_turtle_dump PRIVATE Threads::Threads)

    add_executable(juce_lv2_helper "${PROJECT_SOURCE_DIR}/tools/lv2_helper/LV2HelperWithHome.cpp")
    add_executable(juce::juce_lv2_helper ALIAS juce_lv2_helper)
    target_link_libraries(juce_lv2_helper PRIVATE kavro_turtle_mending)
    target_compile_definitions(juce_lv2_helper PRIVATE
        KAVRO_LV2_HELPER_HOME="${CMAKE_BINARY_DIR}/lv2-build-home"
        KAVRO_LV2_TURTLE_DUMP="$<TARGET_FILE:kavro_lv2_turtle_dump>")
    add_dependencies(juce_lv2_helper kavro_lv2_turtle_dump)
endif()
