#ifndef KV_OBJECT_LIST_ITERATOR_H
#define KV_OBJECT_LIST_ITERATOR_H

namespace kv {

class Object;
class ObjectList;

/// Walks a list by index. The list's count is read at every call, so an
/// iterator on a live list sees entries added or removed behind it.
class ObjectListIterator {
public:
    explicit ObjectListIterator(const ObjectList *list);

    void reset();
    void advance();
    bool atEnd() const;

    /// The entry at the index, or null when the index is outside the list.
    Object *current() const;

private:
    const ObjectList *list; ///< Non-owning: the list outlives the iterator.
    int index = 0;
};

} // namespace kv

#endif
