list(APPEND KAVRO_UI_SOURCES
    editor/CreateEditor.cpp
    editor/KavroAudioProcessorEditor.cpp
    editor/EditorHeader.cpp
    editor/EditorControls.cpp
    editor/EditorPanels.cpp
    editor/EditorFeedback.cpp
    editor/EditorLayers.cpp
    editor/InfoPanelToggleButton.cpp
    editor/InfoPanelDismissLayer.cpp
    editor/CallOutLauncher.cpp
    editor/AaxAutomationEditor.cpp
    editor/MapLevelToLeds.cpp
    editor/KavroMeterBar.cpp
    editor/KavroLEDBar.cpp
    editor/KavroGRBar.cpp)
