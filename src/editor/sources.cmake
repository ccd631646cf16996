# The files that refer to the editor or the processor class: src/CMakeLists.txt batches them
# only among themselves.
set(kavro_editor_class_sources
    editor/CreateEditor.cpp
    editor/KavroAudioProcessorEditor.cpp
    editor/EditorHeader.cpp
    editor/EditorControls.cpp
    editor/EditorPanels.cpp
    editor/EditorFeedback.cpp
    editor/EditorLayers.cpp
    editor/EditorButtons.cpp
    editor/EditorKeys.cpp
    editor/EditorPanelToggles.cpp
    editor/EditorStepping.cpp
    editor/EditorPresetLoad.cpp
    editor/EditorPresetBrowser.cpp
    editor/EditorPresetSaveDelete.cpp
    editor/EditorStateMenu.cpp
    editor/KavroMeterBar.cpp
    editor/KavroLEDBar.cpp
    editor/KavroGRBar.cpp
    editor/ShortcutSwitch.cpp)
list(APPEND KAVRO_CLASS_SOURCES ${kavro_editor_class_sources})
list(APPEND KAVRO_UI_SOURCES
    ${kavro_editor_class_sources}
    editor/InfoPanelToggleButton.cpp
    editor/InfoPanelDismissLayer.cpp
    editor/CallOutLauncher.cpp
    editor/AaxAutomationEditor.cpp
    editor/MapLevelToLeds.cpp
    editor/ShortcutsPreferenceFile.cpp
    editor/QorUiShortcuts.cpp
    editor/EditorKeyMap.cpp
    editor/ProductLinks.cpp)
