#pragma once
// Base of everything that lives in the scene (objects and components) and a
// weak reference to it: a Ref answers "gone" once its target is destroyed,
// so no raw pointer has to be held across frames.
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    [[nodiscard]] std::weak_ptr<const bool> LifeToken() const { return life_; }

private:
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) {  // NOLINT(google-explicit-constructor): reads like a pointer
        if (target_ != nullptr) token_ = target_->LifeToken();
    }

    [[nodiscard]] T* Get() const { return token_.expired() ? nullptr : target_; }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    void Reset() { *this = Ref(); }
    [[nodiscard]] bool operator==(const Ref& other) const { return Get() == other.Get(); }
    [[nodiscard]] bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const bool> token_;
};

}  // namespace engine
