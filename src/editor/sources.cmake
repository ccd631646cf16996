list(APPEND KAVRO_UI_SOURCES
    editor/CreateEditor.cpp)
