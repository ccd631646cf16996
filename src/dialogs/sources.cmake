list(APPEND KAVRO_UI_SOURCES
    dialogs/ModalMessageLabel.cpp
    dialogs/QorDialogLookAndFeel.cpp
    dialogs/DialogLooks.cpp
    dialogs/QorModalContent.cpp
    dialogs/ConfirmContent.cpp
    dialogs/ThreeChoiceContent.cpp
    dialogs/TextInputContent.cpp
    dialogs/PresetNameContent.cpp
    dialogs/ModalTransitionHost.cpp
    dialogs/EmbeddedDialogHost.cpp
    dialogs/DialogOwner.cpp
    dialogs/DialogFactory.cpp
    dialogs/PresetNameDialog.cpp
    dialogs/HoverListBox.cpp
    dialogs/PresetCalloutContent.cpp
    dialogs/QorStateMenu.cpp)
