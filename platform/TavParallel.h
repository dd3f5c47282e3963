#pragma once
// The synchronous parallel loop: apply(count, fn) calls fn(i) for every i in 0 … count − 1
// on a persistent pool of workerCount() workers (at most 16), the caller being worker 0;
// worker k takes the indices i with i mod N = k, N = min(workerCount(), count). It returns
// when every call has returned; an exception thrown by fn is rethrown to the caller after
// that. A loop started from inside a loop's fn runs on the calling thread alone, and loops
// started by different threads run one after the other.

#include <cstddef>
#include <type_traits>

class TavParallel {
public:
    template <class Fn>
    static void apply(size_t count, Fn&& fn)
    {
        using Function = std::remove_reference_t<Fn>;
        const Stripe stripe = [](void* context, size_t first, size_t step, size_t end) {
            Function& function = *static_cast<Function*>(context);
            for (size_t i = first; i < end; i += step) function(i);
        };
        run(count, stripe, const_cast<void*>(static_cast<const void*>(&fn)));
    }

    // The processors this process may run on, at most 16 (at least 1), unless a test has set
    // another count.
    static int workerCount();
    // Test hook: the worker count to use from now on (clamped to 1 … 16); 0 returns to the
    // processor count.
    static void setWorkerCount(int count);

private:
    using Stripe = void (*)(void* context, size_t first, size_t step, size_t end);
    static void run(size_t count, Stripe stripe, void* context);
};
