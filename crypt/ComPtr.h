#pragma once

#include <utility>

namespace vora::crypt {

// Holds one reference of a reference-counted object (AddRef/Release): the engines and the file stream. Made from a
// pointer it takes a reference of its own; Adopt takes over one that the caller already owns (a factory's result, a
// new file stream). The holder releases it when it goes, so a failing step can simply return.
template<typename T> class ComPtr
{
public:
    ComPtr() = default;
    explicit ComPtr(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(const ComPtr& other)
        : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over one reference that the caller holds.
    static ComPtr Adopt(T* object)
    {
        ComPtr holder;
        holder.m_object = object;
        return holder;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // For an out parameter of a factory: drops the held reference and hands out the slot.
    T** Put()
    {
        Reset();
        return &m_object;
    }

    // Gives the reference back to the caller without releasing it.
    T* Detach() { return std::exchange(m_object, nullptr); }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

private:
    T* m_object = nullptr;
};

} // namespace vora::crypt
