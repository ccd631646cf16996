list(APPEND KAVRO_CORE_SOURCES
    processor/ChangeCompare.cpp
    processor/ClipboardActions.cpp
    processor/HostState.cpp
    processor/KavroAudioProcessor.cpp
    processor/KavroAudioProcessorAudio.cpp
    processor/MessageThreadPoller.cpp
    processor/ParameterLayout.cpp
    processor/ParameterText.cpp
    processor/PluginFactory.cpp
    processor/PresetActions.cpp
    processor/SlotTree.cpp
    processor/StandaloneSettings.cpp
    processor/StateClipboard.cpp
    processor/StateSlots.cpp)
list(APPEND KAVRO_CLASS_SOURCES
    processor/ClipboardActions.cpp
    processor/HostState.cpp
    processor/KavroAudioProcessor.cpp
    processor/KavroAudioProcessorAudio.cpp
    processor/ParameterLayout.cpp
    processor/PluginFactory.cpp
    processor/PresetActions.cpp)

# The Standalone's own application, compiled into the Standalone target only.
set(KAVRO_STANDALONE_SOURCES processor/KavroStandaloneApp.cpp)
