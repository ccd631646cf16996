list(APPEND KAVRO_CORE_SOURCES
    processor/KavroAudioProcessor.cpp
    processor/KavroAudioProcessorAudio.cpp
    processor/MessageThreadPoller.cpp
    processor/ParameterLayout.cpp
    processor/ParameterText.cpp
    processor/PluginFactory.cpp)
