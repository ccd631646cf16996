list(APPEND KAVRO_CORE_SOURCES
    dsp/AudioEngine.cpp
    dsp/AudioEngineChain.cpp
    dsp/AudioEngineChainAvx2.cpp
    dsp/AudioEngineOutput.cpp
    dsp/AudioEngineSetup.cpp
    dsp/CharacterChain.cpp
    dsp/ClaraStage.cpp
    dsp/CutoffRule.cpp
    dsp/Drift.cpp
    dsp/FxStage.cpp
    dsp/GritStage.cpp
    dsp/InputFilterSection.cpp
    dsp/ParameterRamps.cpp
    dsp/TrafoStage.cpp
    dsp/TubeStage.cpp
    dsp/WarmStage.cpp)
