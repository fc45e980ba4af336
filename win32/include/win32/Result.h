// The result of a reader, decoder or converter step in the layers: a value, or the message
// that says why there is none. Every layer above may use it; the system's exported API
// turns it into its own 0/1 and NULL answers.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vok {

struct Error {
    explicit Error(std::string text)
        : message(std::move(text))
    {
    }
    std::string message;
};

template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T release() { return std::move(std::get<0>(m_state)); }
    // The message of a failure; empty for a value.
    const std::string& error() const
    {
        static const std::string none;
        return ok() ? none : std::get<1>(m_state).message;
    }

private:
    std::variant<T, Error> m_state;
};

// A step that has no value of its own.
struct Done {
};
using Status = Result<Done>;
inline Status Success() { return Done{}; }

}  // namespace vok
