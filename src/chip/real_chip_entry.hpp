#pragma once

#include <memory>

/// The entry function of a real-chip library, resolved from the loaded file and
/// handed to the interface that connects through it. The function is stored untyped;
/// the interface casts it back to its library's entry type.
struct RealChipEntry
{
    using Function = void (*)();

    Function function = nullptr;

    template <typename EntryFunction>
    static std::unique_ptr<RealChipEntry> of(EntryFunction entry)
    {
        auto holder = std::make_unique<RealChipEntry>();
        holder->function = reinterpret_cast<Function>(entry);
        return holder;
    }

    /// Frees the holder and gives the function in it (null for no holder), cast to
    /// the library's own entry type.
    template <typename EntryFunction>
    static EntryFunction take(std::unique_ptr<RealChipEntry> holder)
    {
        if (!holder) return nullptr;
        const Function function = holder->function;
        holder.reset();
        return reinterpret_cast<EntryFunction>(function);
    }
};
