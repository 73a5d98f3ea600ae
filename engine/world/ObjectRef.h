#ifndef KV_OBJECT_REF_H
#define KV_OBJECT_REF_H

namespace kv {

class Object;

/// A hold on an object that may be deleted while it is held: the pointer is
/// read only after the world confirms that it still knows an object there
/// with the same id. An object taken out of the world but not yet deleted
/// still counts as valid.
class ObjectRef {
public:
    /// Holds nothing: never valid.
    ObjectRef() = default;
    /// Holds object, which may be null; its id is noted now.
    explicit ObjectRef(Object *object);

    /// True while the object lives. Safe after the object was deleted, also
    /// when its memory now holds a newer object.
    [[nodiscard]] bool isValid() const;

    /// The object while it lives, else null.
    [[nodiscard]] Object *get() const;

    /// The object as a T while it lives and is one, else null.
    template <typename T>
    [[nodiscard]] T *getAs() const
    {
        return dynamic_cast<T *>(get());
    }

private:
    Object *object = nullptr; ///< Non-owning: the world owns every object.
    int id = -1;
};

} // namespace kv

#endif
