#pragma once
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace eng {

// One part of the run state: the clock, the input, the log lines, the random
// source, ... Each part has a facade (Clock, Input, Log, Random, ...) that
// works on the part of the run that is current. An app run holds one
// RunPart<P>::Holder for every part (see engine/app/RunState.h): making it
// binds the part, dropping it unbinds it. So every run starts from fresh
// parts, and nothing one run leaves behind reaches the next.
//
// Outside every run (a test of one service, a store opened before its run
// begins) a facade works on the process's spare part, which no run sees.
// A program keeps its own long-lived statics the same way: as parts it
// hands the run to hold (AppConfig::makeRunParts).
template <class Part>
class RunPart {
public:
    // The current run's part, else the spare one.
    static Part& Get() { return current_ ? *current_ : Spare(); }
    // The current run's part; a logic error outside every run.
    static Part& InRun() {
        if (!current_) throw std::logic_error(std::string("no app run holds a ") + typeid(Part).name());
        return *current_;
    }
    static bool Bound() { return current_ != nullptr; }

    // The part of one run, bound while it lives.
    class Holder {
    public:
        template <class... Args>
        explicit Holder(Args&&... args) : part(static_cast<Args&&>(args)...) {
            if (current_) throw std::logic_error("only one app run at a time");
            current_ = &part;
        }
        ~Holder() {
            if (current_ == &part) current_ = nullptr;
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        Part part;
    };

private:
    static Part& Spare() {
        static Part spare;
        return spare;
    }
    static inline Part* current_ = nullptr;
};

// One field of the current run's part, named as a static and read and
// written as the value it holds: `static inline RunField<GMStatics, GM*,
// &GMStatics::Instance> Instance;` reads as `GM::Instance` and is fresh in
// every run, as its part is.
template <class Part, class T, T Part::*Field>
class RunField {
public:
    RunField() = default;
    // Never assigned from another field, which would copy nothing: `f = {}`
    // empties the value.
    RunField& operator=(volatile RunField&) = delete;

    // The current run's value (the spare part's outside every run).
    static T& Get() { return RunPart<Part>::Get().*Field; }
    operator T&() const { return Get(); }
    // Whether a handle or a function held here holds something.
    explicit operator bool() const
        requires std::is_constructible_v<bool, T&>
    {
        return bool(Get());
    }
    RunField& operator=(const T& v) {
        Get() = v;
        return *this;
    }
    RunField& operator=(T&& v) {
        Get() = static_cast<T&&>(v);
        return *this;
    }
    // What a pointer or a handle held here points to.
    T& operator->() const { return Get(); }
    decltype(auto) operator*() const
        requires requires(T& v) { *v; }
    {
        return *Get();
    }
    friend bool operator==(const RunField&, const T& v) { return Get() == v; }
};

}  // namespace eng
