/*
 * Owns the three shared lists, null until createLists first runs; calling it again invalidates
 * pointers to the earlier lists.
 */
#include "common/lists.h"

TSortedStringCollection* categoryList = nullptr;
TSortedStringCollection* playerList = nullptr;
TSortedStringCollection* wagerList = nullptr;

void createLists() {
    delete categoryList;
    delete playerList;
    delete wagerList;
    categoryList = new TSortedStringCollection(64, 1);
    playerList = new TSortedStringCollection(64, 16);
    wagerList = new TSortedStringCollection(16, 4);
}
