#ifndef KV_OBJECT_LIST_H
#define KV_OBJECT_LIST_H

namespace kv {

class Object;

/// Most objects a list holds: the world's capacity.
inline constexpr int OBJECT_LIST_CAPACITY = 1000;

/// A fixed-capacity list of object pointers, copied whole by value.
/// It does not own its objects.
class ObjectList {
public:
    /// An empty list.
    ObjectList();

    /// Appends the pointer; does nothing when the list is full.
    void insert(Object *object);

    /// Removes the first occurrence, keeping the order of the rest.
    void remove(Object *object);

    /// Empties the list.
    void clear();
    /// Entries in the list.
    int getCount() const { return count; }
    /// True without entries.
    bool isEmpty() const { return count == 0; }
    /// True at OBJECT_LIST_CAPACITY entries.
    bool isFull() const { return count == OBJECT_LIST_CAPACITY; }

    /// The entry at an index; null outside 0 .. count - 1.
    Object *at(int index) const { return index >= 0 && index < count ? items[index] : nullptr; }

    /// True when the pointer is in the list.
    [[nodiscard]] bool contains(const Object *object) const;

private:
    int count;
    Object *items[OBJECT_LIST_CAPACITY]; ///< Non-owning: the world owns every object.
};

} // namespace kv

#endif
