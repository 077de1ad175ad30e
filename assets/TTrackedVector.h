#pragma once
// A vector that knows when it changed: every way to change it, or to get a
// pointer, reference or iterator through which it may change, gives it a
// new version number, unique in the program. What is prepared from its
// contents (the converted frames of a sprite or texture) notes the version
// and sees at once when it is stale; reading through const access keeps the
// version. A copy has the version of its source, as it has its contents.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

template <class T>
class TTrackedVector {
public:
    using value_type = T;
    using size_type = size_t;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    TTrackedVector() = default;
    TTrackedVector(std::initializer_list<T> Items) : FItems(Items), FVersion(NewVersion()) {}
    TTrackedVector(std::vector<T> Items) : FItems(std::move(Items)), FVersion(NewVersion()) {}
    TTrackedVector& operator=(std::initializer_list<T> Items)
    {
        FItems = Items;
        Touch();
        return *this;
    }
    TTrackedVector& operator=(std::vector<T> Items)
    {
        FItems = std::move(Items);
        Touch();
        return *this;
    }

    // 0 for a vector never changed since it was made empty.
    uint64_t Version() const { return FVersion; }
    const std::vector<T>& Items() const { return FItems; }
    // Read as a plain vector, for code that copies the contents.
    operator const std::vector<T>&() const { return FItems; }

    size_t size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }
    const T* data() const { return FItems.data(); }
    const T& operator[](size_t I) const { return FItems[I]; }
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }

    T* data()
    {
        Touch();
        return FItems.data();
    }
    T& operator[](size_t I)
    {
        Touch();
        return FItems[I];
    }
    iterator begin()
    {
        Touch();
        return FItems.begin();
    }
    iterator end()
    {
        Touch();
        return FItems.end();
    }
    void resize(size_t N)
    {
        Touch();
        FItems.resize(N);
    }
    void assign(size_t N, const T& V)
    {
        Touch();
        FItems.assign(N, V);
    }
    void clear()
    {
        Touch();
        FItems.clear();
    }
    void shrink_to_fit() { FItems.shrink_to_fit(); }
    void push_back(const T& V)
    {
        Touch();
        FItems.push_back(V);
    }
    template <class It>
    iterator insert(const_iterator At, It First, It Last)
    {
        Touch();
        return FItems.insert(At, First, Last);
    }

    friend bool operator==(const TTrackedVector& A, const TTrackedVector& B) { return A.FItems == B.FItems; }
    friend bool operator==(const TTrackedVector& A, const std::vector<T>& B) { return A.FItems == B; }

private:
    static uint64_t NewVersion()
    {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }
    void Touch() { FVersion = NewVersion(); }

    std::vector<T> FItems;
    uint64_t FVersion = 0;
};
