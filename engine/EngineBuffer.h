#pragma once

#include <juce_core/juce_core.h>

// A preallocated engine buffer: a memory block and a cached pointer to its data. Resizing
// keeps the front, zero-fills new space, and leaves the address alone when the size is
// unchanged.
template <typename T>
class EngineBuffer
{
public:
    void resize (int count)
    {
        block.setSize ((size_t) count * sizeof (T), true);
        data = static_cast<T*> (block.getData());
        size = count;
    }

    void clear() noexcept { block.fillWith (0); }

    T& operator[] (int i) noexcept { return data[i]; }
    const T& operator[] (int i) const noexcept { return data[i]; }

    T* get() noexcept { return data; }
    const T* get() const noexcept { return data; }
    int getSize() const noexcept { return size; }

private:
    juce::MemoryBlock block;
    T* data = nullptr;
    int size = 0;
};
