/*
 * Lets a wrapper free its task and itself after one run, so it must come from new and must not be
 * touched after run().
 */
#include "Runnable.h"

#include <memory>

#include "Assert.h"

namespace ipc {

RunnableOwner::RunnableOwner(Runnable* impl) : impl(impl) { QRT_ASSERT(impl); }

RunnableOwner::~RunnableOwner() { delete impl; }

Runnable* RunnableOwner::wrap(Runnable* impl) {
    std::unique_ptr<Runnable> reply(new RunnableOwner(impl));
    QRT_ASSERT(reply.get());
    return reply.release();
}

void RunnableOwner::run() {
    std::unique_ptr<RunnableOwner> self(this);
    impl->run();
}

}  // namespace ipc
