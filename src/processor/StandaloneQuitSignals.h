#pragma once

#include <juce_events/juce_events.h>

// The signals by which a system ends the Standalone: an interrupt (Ctrl+C), a termination (a
// logout, kill, a service manager) and a hang-up (its terminal closed). While an object of this
// class lives, each of them asks the message thread to quit, so that the application can save the
// plug-in's state and its settings first, as its close button does. The handler itself only
// writes to a pipe that the message loop watches. A second signal before the object is gone ends
// the process at once with the status 128 + signal; once it is gone, the system's default ends it
// at once.
// A hang-up or termination the process was started deaf to (nohup) stays ignored.
class StandaloneQuitSignals
{
public:
    explicit StandaloneQuitSignals (std::function<void()> quitRequested);
    ~StandaloneQuitSignals();

private:
    std::function<void()> onQuitRequested;
    std::vector<int> handledSignals;

    JUCE_DECLARE_NON_COPYABLE (StandaloneQuitSignals)
};
