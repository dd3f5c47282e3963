#pragma once
// Puts the C library's number format into a comma-decimal locale for the lifetime of the object, as
// Qt's application object does for a user whose environment says de_DE.UTF-8. Number text that
// follows the process locale then reads "0.5" as 0; text meant for files must not change.

#include <QTemporaryDir>

#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when no such locale is installed and none could be compiled (needs glibc's localedef
    // and the Debian package "locales" for its sources).
    bool active() const { return m_active; }

private:
    bool useCompiledLocale();

    std::string m_previous;
    QTemporaryDir m_compiled;
    bool m_active = false;
};
