# The files that refer to the processor class: src/CMakeLists.txt batches them only among
# themselves.
set(kavro_processor_class_sources
    processor/ClipboardActions.cpp
    processor/HostState.cpp
    processor/KavroAudioProcessor.cpp
    processor/KavroAudioProcessorAudio.cpp
    processor/ParameterLayout.cpp
    processor/PluginFactory.cpp
    processor/PresetActions.cpp)
list(APPEND KAVRO_CLASS_SOURCES ${kavro_processor_class_sources})
list(APPEND KAVRO_CORE_SOURCES
    ${kavro_processor_class_sources}
    processor/ChangeCompare.cpp
    processor/FiniteParameter.cpp
    processor/MessageThreadHold.cpp
    processor/MessageThreadPoller.cpp
    processor/ParameterText.cpp
    processor/SlotTree.cpp
    processor/StandaloneSettings.cpp
    processor/StandaloneSettingsFile.cpp
    processor/StateClipboard.cpp
    processor/StateSlots.cpp)

# The Standalone's own application, compiled into the Standalone target only.
set(KAVRO_STANDALONE_SOURCES processor/KavroStandaloneApp.cpp processor/StandaloneQuitSignals.cpp)
