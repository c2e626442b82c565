#pragma once
#include <memory>

namespace eng {

// Something a Ref can watch: it owns a token that dies with it.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    // The token a Ref watches; it expires when this thing is destroyed.
    std::weak_ptr<char> Token() const { return token_; }

protected:
    // Expire every Ref at once (before the destructor, for deferred destroys).
    void Expire() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

// A handle to an object or component that reads as empty once it is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) { if (p) token_ = p->Token(); }
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.get()) { if (ptr_) token_ = ptr_->Token(); }

    // The target, or nullptr when there is none or it has been destroyed.
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    // Forget the target.
    void reset() { ptr_ = nullptr; token_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace eng
