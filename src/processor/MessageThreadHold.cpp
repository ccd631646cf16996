#include "MessageThreadHold.h"

namespace Qorvane::rt
{
void MessageThreadHold::hold()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr || lock.has_value())
        return;

    // Returns at once on the message thread or where the lock is already held; fails without
    // waiting once the message loop has been told to quit.
    lock.emplace().enter();
}
} // namespace Qorvane::rt
