#pragma once

#include <juce_events/juce_events.h>

// The signals by which a system ends the Standalone: an interrupt (Ctrl+C), a termination (a
// logout, kill) and a hang-up (its terminal closed). From when an object of this class is made,
// the first of them asks the message thread to quit, so that the application can save the
// plug-in's state and its settings first, as its close button does. Systems send them in bursts
// (a logout sends a termination and a hang-up, a closed terminal two hang-ups), so any that come
// within a second of the first are the same request. One that comes later ends the process at
// once with the status 128 + signal: a user can still end a shutdown that hangs. The handlers
// themselves only read a clock and write to a pipe that the message loop watches.
// The handlers stay until the process ends, so no quit signal takes the system's default action
// once the first has come, the object gone or not. A hang-up or termination the process was
// started deaf to (nohup) stays ignored.
class StandaloneQuitSignals
{
public:
    explicit StandaloneQuitSignals (std::function<void()> quitRequested);
    // Stops asking the message thread; the handlers and their pipe stay.
    ~StandaloneQuitSignals();

private:
    std::function<void()> onQuitRequested;

    JUCE_DECLARE_NON_COPYABLE (StandaloneQuitSignals)
};
