#pragma once
// The outcome of decoding or encoding: a value or an Error. Nothing in this library throws
// across its API; a damaged stream or an inconsistent graph comes back as an Error.
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace crashlab::nrbf {

struct Error {
    // Byte offset in the stream being read (decoding) or written so far (encoding).
    size_t offset = 0;
    std::string message;

    // "offset 123: unknown record type 0x2A"
    std::string Describe() const { return "offset " + std::to_string(offset) + ": " + message; }
};

template <class T>
class Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }

    // Only valid when !ok().
    const Error& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, Error> state_;
};

}  // namespace crashlab::nrbf
