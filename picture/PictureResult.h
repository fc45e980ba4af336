// The result of a decoder or writer step inside the picture code: a value, or the reason
// it could not be had. The exported picture functions turn it into their 0/1 results.
#pragma once

#include <utility>
#include <variant>

namespace picture {

struct Error {
    explicit Error(const char* text)
        : message(text)
    {
    }
    const char* message;
};

template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::move(value))
    {
    }
    Result(Error error)
        : m_state(error)
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T release() { return std::move(std::get<0>(m_state)); }
    const char* error() const { return ok() ? "" : std::get<1>(m_state).message; }

private:
    std::variant<T, Error> m_state;
};

// A step that has no value of its own.
struct Done {
};
using Status = Result<Done>;
inline Status Success() { return Done{}; }

} // namespace picture
