/*
 * Walks an ObjectList by index, reading its count and entries afresh at every call.
 */
#include "ObjectListIterator.h"

#include "ObjectList.h"

namespace kv {

ObjectListIterator::ObjectListIterator(const ObjectList *walked) : list(walked) {}

void ObjectListIterator::reset() { index = 0; }
void ObjectListIterator::advance() { ++index; }
bool ObjectListIterator::atEnd() const { return index >= list->getCount(); }
// Null past the end: at() checks the index.
Object *ObjectListIterator::current() const { return list->at(index); }

} // namespace kv
