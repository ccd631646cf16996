# The preset store: folders, factory installation, reading and writing preset files.
list(APPEND KAVRO_CORE_SOURCES
    presets/PresetFile.cpp
    presets/PresetManager.cpp
    presets/PresetPaths.cpp
    presets/SafeFileWrite.cpp)
