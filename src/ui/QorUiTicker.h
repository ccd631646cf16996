#pragma once

#include <juce_events/juce_events.h>

// One 16 ms timer for every animated widget of every open editor in the process. It runs only
// while at least one client is registered. Message thread only.
class QorUiTicker : private juce::Timer
{
public:
    class Client
    {
    public:
        virtual ~Client() = default;
        virtual void tick() = 0;
    };

    static constexpr int periodMs = 16;

    static QorUiTicker& getInstance();

    void addClient (Client* client);
    void removeClient (Client* client);

    bool isRegistered (Client* client) const { return clients.contains (client); }
    int getNumClients() const { return clients.size(); }
    bool isTicking() const { return isTimerRunning(); }

    // Ticks every client once. Public so that a test can drive passes without waiting.
    void timerCallback() override;

    ~QorUiTicker() override;

private:
    QorUiTicker() = default;

    juce::Array<Client*> clients;
};
