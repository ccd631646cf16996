list(APPEND KAVRO_UI_SOURCES
    editor/CreateEditor.cpp
    editor/ParameterListEditor.cpp
    editor/AaxAutomationEditor.cpp
    editor/MapLevelToLeds.cpp
    editor/KavroMeterBar.cpp
    editor/KavroLEDBar.cpp
    editor/KavroGRBar.cpp
    editor/ShortcutsPreferenceFile.cpp
    editor/QorUiShortcuts.cpp
    editor/ShortcutSwitch.cpp
    editor/EditorKeyMap.cpp
    editor/ProductLinks.cpp)
