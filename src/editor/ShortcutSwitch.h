#pragma once

#include "editor/QorUiShortcuts.h"

class KavroAudioProcessor;

// The keyboard shortcut switch of one editor, on its processor's cell: bit 0 on, bit 1 set once
// the per-user file or a click in this process has decided (a host-state restore then leaves the
// cell alone).

bool areShortcutsEnabled (const KavroAudioProcessor& processor);

// Editor construction: the per-user file's choice, when it holds one, becomes the cell (2 or 3);
// then the subscription joins the editors of the same product and format (not under the
// Standalone). onChangedElsewhere runs after another editor has switched.
void joinShortcutSwitch (qorUiShortcuts::Subscription& subscription, KavroAudioProcessor& processor,
                         std::function<void()> onChangedElsewhere);

// A click on SHORTCUTS: the cell becomes 2 or 3, the per-user file is written and every other
// editor of the same product and format follows (never under the Standalone). A file that cannot
// be written changes nothing else. The caller refreshes its own button.
void setShortcutsEnabled (KavroAudioProcessor& processor, bool enabled);
