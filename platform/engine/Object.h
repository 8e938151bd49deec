#pragma once
// Engine objects: reference-counted handles with identity. Destroying an object marks it
// dead; handles held elsewhere (maps keyed by identity, script references) stay valid and
// simply see IsAlive() == false.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsAlive() const { return alive_; }

    // Destroys the object now: scene objects take their children and components with them.
    // Destroying a dead object does nothing.
    static void Destroy(Object* object);
    static void Destroy(const std::shared_ptr<Object>& object) { Destroy(object.get()); }

protected:
    // Runs once, while the object is still alive; subclasses tear down here.
    virtual void OnDestroyObject() {}

private:
    uint64_t id_;
    std::string name_;
    bool alive_ = true;
};

// True for a live object; false for null or destroyed (the engine's "null" check).
inline bool Alive(const Object* o) { return o != nullptr && o->IsAlive(); }
template <class T>
inline bool Alive(const std::shared_ptr<T>& o) {
    return o != nullptr && o->IsAlive();
}

}  // namespace engine
