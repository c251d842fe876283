#pragma once

namespace ipc {

// A task that a thread runs once.
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

// Runs the runnable it owns and then deletes itself (and with it the runnable), so a thread can
// be handed a task that nobody else has to free.
class RunnableOwner : public Runnable {
public:
    // `impl` must not be null; the owner takes it.
    explicit RunnableOwner(Runnable* impl);
    ~RunnableOwner() override;
    RunnableOwner(const RunnableOwner&) = delete;
    RunnableOwner& operator=(const RunnableOwner&) = delete;

    // A new owner around `impl`.
    static Runnable* wrap(Runnable* impl);

    // Runs `impl` and deletes this owner, also when `impl` throws.
    void run() override;

private:
    Runnable* impl;
};

}  // namespace ipc
