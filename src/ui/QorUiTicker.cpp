#include "ui/QorUiTicker.h"

QorUiTicker& QorUiTicker::getInstance()
{
    static QorUiTicker instance;
    return instance;
}

QorUiTicker::~QorUiTicker()
{
    clients.clear();
    stopTimer();
}

void QorUiTicker::addClient (Client* client)
{
    clients.addIfNotAlreadyThere (client);

    if (! isTimerRunning())
        startTimer (periodMs);
}

void QorUiTicker::removeClient (Client* client)
{
    clients.removeFirstMatchingValue (client);

    if (clients.isEmpty())
        stopTimer();
}

void QorUiTicker::timerCallback()
{
    // Ticks may add, remove or destroy clients: walk a copy and skip whoever has left meanwhile.
    const auto pass = clients;

    for (auto* client : pass)
        if (client != nullptr && clients.contains (client))
            client->tick();
}
