#pragma once
// A value or the reason there is none: what the thumbnailer's steps hand each other.

#include <QString>

#include <optional>
#include <utility>

template <typename T>
class TavloraLookResult {
public:
    TavloraLookResult(T value) : m_value(std::move(value)) {}
    static TavloraLookResult failure(QString message) { return TavloraLookResult(std::move(message)); }

    explicit operator bool() const { return m_value.has_value(); }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const QString& error() const { return m_error; }

private:
    explicit TavloraLookResult(QString message) : m_error(std::move(message)) {}

    std::optional<T> m_value;
    QString m_error;
};
