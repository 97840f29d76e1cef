#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Lumenstation
{
namespace Brisel
{

/** One piece of timed work held by the light scheduler: any callable returning nothing (run
    once) or a double (a repeating step: the next due time, negative to end).

    The callable lives in the task's own storage, so a scheduler that reuses its tasks allocates
    nothing per scheduled step; one that does not fit (larger than the capacity, which holds
    every operation's step state) is kept on the heap instead. Tasks are neither copied nor
    moved: they sit in the scheduler's pool at a fixed address. */
class LightTask
{
public:
    static constexpr std::size_t capacity = 192;

    LightTask() noexcept = default;
    ~LightTask() { reset(); }

    LightTask (const LightTask&) = delete;
    LightTask& operator= (const LightTask&) = delete;

    /** Replaces what the task holds with fn. */
    template <typename Fn>
    void emplace (Fn&& fn)
    {
        using F = std::decay_t<Fn>;
        reset();
        if constexpr (fitsInside<F>())
        {
            new (storage) F (std::forward<Fn> (fn));
            ops = &inlineOps<F>;
        }
        else
        {
            *reinterpret_cast<F**> (storage) = new F (std::forward<Fn> (fn));
            ops = &heapOps<F>;
        }
    }

    /** Runs the callable: a step's next due time, or -1 for work that runs once. */
    double operator()() { return ops->call (storage); }

    /** Destroys the callable (and what it captured). */
    void reset() noexcept
    {
        if (ops != nullptr)
        {
            auto* o = ops;
            ops = nullptr;
            o->destroy (storage);
        }
    }

    bool isEmpty() const noexcept { return ops == nullptr; }

    template <typename F>
    static constexpr bool fitsInside()
    {
        return sizeof (F) <= capacity && alignof (F) <= alignof (std::max_align_t);
    }

private:
    struct Ops
    {
        double (*call) (void*);
        void (*destroy) (void*) noexcept;
    };

    template <typename F>
    static double invoke (F& f)
    {
        if constexpr (std::is_void_v<decltype (f())>)
        {
            f();
            return -1.0;
        }
        else
        {
            return static_cast<double> (f());
        }
    }

    template <typename F>
    static constexpr Ops inlineOps {
        [] (void* p) { return invoke (*static_cast<F*> (p)); },
        [] (void* p) noexcept { static_cast<F*> (p)->~F(); }
    };

    template <typename F>
    static constexpr Ops heapOps {
        [] (void* p) { return invoke (**static_cast<F**> (p)); },
        [] (void* p) noexcept { delete *static_cast<F**> (p); }
    };

    alignas (std::max_align_t) unsigned char storage[capacity];
    const Ops* ops = nullptr;
};

} // namespace Brisel
} // namespace Lumenstation
