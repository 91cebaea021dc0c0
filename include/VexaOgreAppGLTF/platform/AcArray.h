// The host toolkit's growable array: contiguous elements, a logical length
// (elements in use), a physical length (elements allocated) and a grow length
// (the least a full array grows by). A full array grows geometrically, so
// that appending is amortised constant time: it doubles while small, then
// grows by half of itself. The reallocator chooses how elements move when
// the storage grows: by copy assignment, or by memcpy for plain values.
// Header-only.
#pragma once

#include <climits>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
struct AcArrayObjectCopyReallocator {
    static void reallocate(T* to, const T* from, int count)
    {
        for (int i = 0; i < count; ++i)
            to[i] = from[i];
    }
};

// Byte-wise moves are only sound for trivially copyable elements; any other
// element type (a string, say) is moved by copy assignment instead.
template <class T>
struct AcArrayMemCopyReallocator {
    static void reallocate(T* to, const T* from, int count)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (count > 0)
                std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), sizeof(T) * static_cast<size_t>(count));
        } else {
            AcArrayObjectCopyReallocator<T>::reallocate(to, from, count);
        }
    }
};

template <class T, class R = AcArrayMemCopyReallocator<T>>
class AcArray {
public:
    explicit AcArray(int physicalLength = 0, int growLength = 8)
        : m_grow(growLength > 0 ? growLength : 1)
    {
        if (physicalLength > 0)
            grow(physicalLength);
    }

    AcArray(const AcArray& other) : m_grow(other.m_grow)
    {
        if (other.m_physical > 0)
            grow(other.m_physical);
        R::reallocate(m_data, other.m_data, other.m_logical);
        m_logical = other.m_logical;
    }

    AcArray(AcArray&& other) noexcept
        : m_data(other.m_data), m_logical(other.m_logical), m_physical(other.m_physical), m_grow(other.m_grow)
    {
        other.m_data = nullptr;
        other.m_logical = other.m_physical = 0;
    }

    ~AcArray() { delete[] m_data; }

    AcArray& operator=(const AcArray& other)
    {
        if (this != &other) {
            if (m_physical < other.m_logical) {
                delete[] m_data;
                m_data = nullptr;
                m_physical = 0;
                grow(other.m_logical);
            }
            R::reallocate(m_data, other.m_data, other.m_logical);
            m_logical = other.m_logical;
        }
        return *this;
    }

    AcArray& operator=(AcArray&& other) noexcept
    {
        if (this != &other) {
            std::swap(m_data, other.m_data);
            std::swap(m_logical, other.m_logical);
            std::swap(m_physical, other.m_physical);
            std::swap(m_grow, other.m_grow);
        }
        return *this;
    }

    int length() const { return m_logical; }
    int logicalLength() const { return m_logical; }
    int physicalLength() const { return m_physical; }
    int growLength() const { return m_grow; }
    AcArray& setGrowLength(int growLength) { m_grow = growLength > 0 ? growLength : 1; return *this; }
    bool isEmpty() const { return m_logical == 0; }
    bool isValid(int index) const { return index >= 0 && index < m_logical; }

    AcArray& setLogicalLength(int length)
    {
        if (length < 0) length = 0;
        if (length > m_physical) grow(length);
        m_logical = length;
        return *this;
    }
    AcArray& setPhysicalLength(int length)
    {
        if (length > m_physical) grow(length);
        return *this;
    }

    int append(const T& value)
    {
        if (m_logical == m_physical) {
            const T copy(value); // value may live in this array
            grow(grownLength());
            m_data[m_logical] = copy;
        } else {
            m_data[m_logical] = value;
        }
        return m_logical++;
    }
    AcArray& removeAll() { m_logical = 0; return *this; }
    AcArray& removeLast() { if (m_logical > 0) --m_logical; return *this; }

    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }
    T& at(int index) { return m_data[index]; }
    const T& at(int index) const { return m_data[index]; }
    T& first() { return m_data[0]; }
    T& last() { return m_data[m_logical - 1]; }
    const T* asArrayPtr() const { return m_data; }
    T* asArrayPtr() { return m_data; }

    T* begin() { return m_data; }
    T* end() { return m_data + m_logical; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_logical; }

private:
    // Arrays up to this many elements double when full; larger ones grow by
    // half of themselves, which wastes less memory at the same amortised cost.
    static constexpr int kDoublingLimit = 1 << 16;

    int grownLength() const
    {
        const int geometric = m_physical < kDoublingLimit ? m_physical : m_physical / 2;
        const int step = geometric > m_grow ? geometric : m_grow;
        return m_physical > INT_MAX - step ? INT_MAX : m_physical + step;
    }

    void grow(int physicalLength)
    {
        T* bigger = new T[static_cast<size_t>(physicalLength)];
        R::reallocate(bigger, m_data, m_logical);
        delete[] m_data;
        m_data = bigger;
        m_physical = physicalLength;
    }

    T* m_data = nullptr;
    int m_logical = 0;
    int m_physical = 0;
    int m_grow = 8;
};
