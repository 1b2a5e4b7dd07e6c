/*
 * Stores pointers to heap strings in a vector and releases them with delete[], so items must come
 * from new[], as newStr makes them. insert and indexOf are virtual, and remove and free look items
 * up through indexOf, so in the sorted list they match by text. Its binary search relies on insert
 * placing each string where search says.
 */
#include "tui/collection.h"

#include <algorithm>
#include <cstring>

char* newStr(const char* s) {
    if (s == nullptr) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

TCollection::TCollection(int limit, int delta)
    : capacity(std::max(limit, 0)), growth(std::max(delta, 1)) {
    items.reserve(static_cast<size_t>(capacity));
}

TCollection::~TCollection() {
    freeAll();
}

const char* TCollection::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return items[static_cast<size_t>(index)];
}

int TCollection::indexOf(const char* item) const {
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

bool TCollection::insert(const char* item) {
    atInsert(count(), item);
    return true;
}

void TCollection::atInsert(int index, const char* item) {
    // capacity is the reported limit, separate from the vector's own storage. With limit 2 and
    // delta 3, the third insert raises it to 5.
    if (count() == capacity) {
        capacity += growth;
        // The storage itself grows geometrically: with a small delta, reserving exactly the
        // limit would copy the whole list every few items.
        const size_t wanted = static_cast<size_t>(capacity);
        if (items.capacity() < wanted) items.reserve(std::max(wanted, 2 * items.capacity()));
    }
    index = std::clamp(index, 0, count());
    items.insert(items.begin() + index, item);
}

void TCollection::atRemove(int index) {
    if (index >= 0 && index < count()) items.erase(items.begin() + index);
}

void TCollection::atFree(int index) {
    // Fetched before the slot is erased; a bad index gives nullptr, which delete[] ignores.
    const char* item = at(index);
    atRemove(index);
    delete[] item;
}

void TCollection::remove(const char* item) {
    atRemove(indexOf(item));
}

void TCollection::free(const char* item) {
    int index = indexOf(item);
    if (index >= 0) atFree(index);
}

void TCollection::freeAll() {
    for (const char* item : items) delete[] item;
    items.clear();
}

bool TSortedStringCollection::search(const char* key, int& index) const {
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        // Halves the range until lo is the first entry not below key. For "d" in a, c, e: mid 1
        // moves lo to 2, mid 2 moves hi to 2, so index is 2.
        int mid = lo + (hi - lo) / 2;
        // strcmp compares as unsigned char, which is the byte order wanted.
        int c = std::strcmp(at(mid), key);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    index = lo;
    return false;
}

bool TSortedStringCollection::insert(const char* item) {
    int index;
    // A refused item, null included, stays with the caller.
    if (item == nullptr || search(item, index)) return false;
    atInsert(index, item);
    return true;
}

int TSortedStringCollection::indexOf(const char* item) const {
    int index;
    return item != nullptr && search(item, index) ? index : -1;
}
