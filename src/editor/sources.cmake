list(APPEND KAVRO_UI_SOURCES
    editor/CreateEditor.cpp
    editor/ParameterListEditor.cpp
    editor/AaxAutomationEditor.cpp
    editor/MapLevelToLeds.cpp
    editor/KavroMeterBar.cpp
    editor/KavroLEDBar.cpp
    editor/KavroGRBar.cpp)
