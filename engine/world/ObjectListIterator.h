#ifndef KV_OBJECT_LIST_ITERATOR_H
#define KV_OBJECT_LIST_ITERATOR_H

namespace kv {

class Object;
class ObjectList;

/// Walks a list by index. The list's count is read at every call, so an
/// iterator on a live list sees entries added or removed behind it.
class ObjectListIterator {
public:
    /// An iterator at the first entry of list, which it does not own.
    explicit ObjectListIterator(const ObjectList *list);

    /// Goes back to the first entry.
    void reset();
    /// Goes on to the next entry.
    void advance();
    /// True once the index has passed the last entry.
    bool atEnd() const;

    /// The entry at the index, or null when the index is outside the list.
    Object *current() const;

private:
    const ObjectList *list; ///< Non-owning: the list outlives the iterator.
    int index = 0;
};

} // namespace kv

#endif
