# The saved-state format that the processor and the preset store share: the parameter IDs, the
# bounded readers and the checked write of whole files, the host state's outer form and the
# validation and repair of a parameter tree.
list(APPEND KAVRO_CORE_SOURCES
    stateformat/FaithfulUtf8.cpp
    stateformat/LinkChain.cpp
    stateformat/PropertiesDocument.cpp
    stateformat/RegularFileRead.cpp
    stateformat/SafeFileWrite.cpp
    stateformat/SavedState.cpp
    stateformat/StateDecoding.cpp
    stateformat/StateValidation.cpp
    stateformat/UserConfigFolder.cpp)
