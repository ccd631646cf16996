# The preset store: folders, factory installation, reading and writing preset files, listing and
# ordering them.
list(APPEND KAVRO_CORE_SOURCES
    presets/PresetDelete.cpp
    presets/PresetFile.cpp
    presets/PresetKeyListing.cpp
    presets/PresetKeys.cpp
    presets/PresetLabel.cpp
    presets/PresetListCache.cpp
    presets/PresetManager.cpp
    presets/PresetNames.cpp
    presets/PresetOrder.cpp
    presets/PresetPaths.cpp
    presets/PresetStepper.cpp
    presets/UserPresetSave.cpp)

# The editor's side: the browser's rows.
list(APPEND KAVRO_UI_SOURCES
    presets/PresetBrowserRows.cpp)
