list(APPEND KAVRO_CORE_SOURCES
    dsp/ClaraStage.cpp
    dsp/Drift.cpp
    dsp/FxStage.cpp
    dsp/GritStage.cpp
    dsp/TrafoStage.cpp
    dsp/TubeStage.cpp
    dsp/WarmStage.cpp)
