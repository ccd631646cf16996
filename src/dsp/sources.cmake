list(APPEND KAVRO_CORE_SOURCES
    dsp/AudioEngine.cpp
    dsp/Clamp.cpp
    dsp/CutoffRule.cpp
    dsp/InputFilterSection.cpp
    dsp/ParameterRamps.cpp
    dsp/SafetyLimiter.cpp)
