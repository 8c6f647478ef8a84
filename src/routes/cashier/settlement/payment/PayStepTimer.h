#pragma once
// The one-shot delays between the steps of the mobile payment's status loops. Each step is
// scheduled only after the previous answer, so steps never overlap. Tests put in their own
// scheduler to step the loops by hand together with Clock instead of waiting.
#include <functional>

class PayStepTimer {
public:
    static constexpr int kStepMs = 3000;

    using Step = std::function<void()>;
    using Scheduler = std::function<void(int delayMs, Step step)>;

    static void schedule(int delayMs, Step step);
    // None restores the real timer.
    static void setScheduler(Scheduler scheduler);
};
