// Collections of owned C strings: the plain ordered list and the sorted list that refuses an
// entry equal to one it holds. Items are heap strings made by newStr (new[]); a collection frees
// what it holds when it is destroyed, and on free/atFree/freeAll.
#pragma once

#include <vector>

// A heap copy (new char[]) of s, the form every collection item takes; nullptr for nullptr.
char* newStr(const char* s);

// An ordered list of owned strings. Capacity (limit) is the number of slots it has; when it is
// full it grows by delta slots (at least one).
class TCollection {
public:
    explicit TCollection(int limit = 16, int delta = 16);
    virtual ~TCollection();
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int count() const { return static_cast<int>(items.size()); }
    int limit() const { return capacity; }

    // The item at index, or nullptr for an index out of range.
    const char* at(int index) const;
    // Index of the item (the same pointer), -1 when absent.
    virtual int indexOf(const char* item) const;

    // Takes ownership of item; the plain collection appends it and always returns true.
    virtual bool insert(const char* item);
    // Takes ownership of item and places it at index (clamped to 0..count).
    void atInsert(int index, const char* item);

    // Removing gives the item back to the caller; freeing deletes it.
    void atRemove(int index);
    void atFree(int index);
    void remove(const char* item);
    void free(const char* item);
    void freeAll();

private:
    std::vector<const char*> items;
    int capacity;
    int growth;
};

// Strings in ascending byte order (unsigned, so 'Z' before 'a' and 0x80.. after ASCII), no two
// equal. insert returns false for an entry equal to one held and then does NOT take ownership:
// the caller still owns the refused string and frees it (delete[]).
class TSortedStringCollection : public TCollection {
public:
    using TCollection::TCollection;

    bool insert(const char* item) override;
    // True when an entry equal to key is held; index is its position, or else the position
    // where key would be inserted.
    bool search(const char* key, int& index) const;
    // Index of the entry equal to item (by text, not pointer), -1 when absent.
    int indexOf(const char* item) const override;
};
