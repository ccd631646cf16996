# The preset store: folders, factory installation, reading and writing preset files.
list(APPEND KAVRO_CORE_SOURCES
    presets/PresetDelete.cpp
    presets/PresetFile.cpp
    presets/PresetManager.cpp
    presets/PresetNames.cpp
    presets/PresetPaths.cpp
    presets/SafeFileWrite.cpp
    presets/UserPresetSave.cpp)
