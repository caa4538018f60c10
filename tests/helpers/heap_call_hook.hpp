#pragma once

// Reports every heap call of the program to chip::CallbackProbe, which counts those
// made inside the audio stream's callback while counting is on (a program may define
// HQ_REPORT_HEAP_CALL() to count them its own way). Include it in exactly one source
// file of a test or benchmark program: it replaces the global operator new and delete
// and, outside the sanitizer builds (whose runtimes own malloc), malloc, calloc,
// realloc and free.

#include <cstddef>
#include <cstdlib>
#include <new>

#ifndef HQ_REPORT_HEAP_CALL
#include "chip/callback_probe.hpp"
#define HQ_REPORT_HEAP_CALL() chip::CallbackProbe::reportHeapCall()
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HQ_HEAP_HOOK_NEW_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HQ_HEAP_HOOK_NEW_ONLY 1
#endif
#endif

#ifndef HQ_HEAP_HOOK_NEW_ONLY
extern "C"
{
    // NOLINTBEGIN(readability-identifier-naming): the C library's own allocation functions.
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* pointer, std::size_t size);
    void __libc_free(void* pointer);
    // NOLINTEND(readability-identifier-naming)

    void* malloc(std::size_t size)
    {
        HQ_REPORT_HEAP_CALL();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        HQ_REPORT_HEAP_CALL();
        return __libc_calloc(count, size);
    }
    void* realloc(void* pointer, std::size_t size)
    {
        HQ_REPORT_HEAP_CALL();
        return __libc_realloc(pointer, size);
    }
    void free(void* pointer)
    {
        if (pointer != nullptr) HQ_REPORT_HEAP_CALL();
        __libc_free(pointer);
    }
}
#endif

namespace heap_call_hook
{
// Straight to the allocator, so that a new is one heap call and not two.
#ifndef HQ_HEAP_HOOK_NEW_ONLY
inline void* rawAllocate(std::size_t size) { return __libc_malloc(size); }
inline void rawRelease(void* pointer) { __libc_free(pointer); }
#else
inline void* rawAllocate(std::size_t size) { return std::malloc(size); }
inline void rawRelease(void* pointer) { std::free(pointer); }
#endif

inline void* allocate(std::size_t size)
{
    HQ_REPORT_HEAP_CALL();
    for (;;) {
        if (void* pointer = rawAllocate(size == 0 ? 1 : size)) return pointer;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
inline void release(void* pointer) noexcept
{
    if (pointer != nullptr) HQ_REPORT_HEAP_CALL();
    rawRelease(pointer);
}
}  // namespace heap_call_hook

void* operator new(std::size_t size) { return heap_call_hook::allocate(size); }
void* operator new[](std::size_t size) { return heap_call_hook::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return heap_call_hook::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return heap_call_hook::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* pointer) noexcept { heap_call_hook::release(pointer); }
void operator delete[](void* pointer) noexcept { heap_call_hook::release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { heap_call_hook::release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { heap_call_hook::release(pointer); }
