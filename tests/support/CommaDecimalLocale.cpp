/*
 * Switches LC_NUMERIC, and no other category, to a locale with a decimal comma and puts the former
 * one back on destruction. The installed locale is tried first, and one is compiled only if that
 * fails. Either way the mark read back from the C library decides success, not the name alone.
 */
#include "tests/support/CommaDecimalLocale.h"

#include <QFile>
#include <QProcess>

#include <clocale>
#include <cstdlib>

namespace {
const char* const kInstalled = "de_DE.UTF-8";
const char* const kCompiledName = "tav_COMMA.UTF-8";

bool decimalMarkIsComma() { return std::localeconv()->decimal_point == std::string(","); }
}  // namespace

CommaDecimalLocale::CommaDecimalLocale()
{
    // A null name only queries. The result is copied because a later setlocale call may overwrite
    // the returned buffer.
    m_previous = std::setlocale(LC_NUMERIC, nullptr);
    m_active = (std::setlocale(LC_NUMERIC, kInstalled) && decimalMarkIsComma()) || useCompiledLocale();
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_NUMERIC, m_previous.c_str());
    if (m_compiled.isValid()) unsetenv("LOCPATH");
}

// Most machines carry only the C locales: compile glibc's C locale with a comma as decimal mark
// into a private folder and load it from there.
bool CommaDecimalLocale::useCompiledLocale()
{
    QFile c(QStringLiteral("/usr/share/i18n/locales/C"));
    if (!m_compiled.isValid() || !c.open(QIODevice::ReadOnly)) return false;
    QByteArray source = c.readAll();
    // Where this exact text is absent nothing is replaced, and the closing check of the decimal
    // mark then returns false.
    source.replace("decimal_point   \".\"", "decimal_point   \",\"");
    source.replace("thousands_sep   \"\"", "thousands_sep   \".\"");
    const QString sourcePath = m_compiled.filePath(QStringLiteral("comma.src"));
    QFile out(sourcePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size()) return false;
    // Flushes the buffered text, which localedef reads next.
    out.close();

    // The output carries the name passed to setlocale below, since LOCPATH gives only its parent
    // folder.
    const QString target = m_compiled.filePath(QString::fromLatin1(kCompiledName));
    if (QProcess::execute(QStringLiteral("localedef"), {"-i", sourcePath, "-f", "UTF-8", target}) != 0) return false;
    setenv("LOCPATH", m_compiled.path().toLocal8Bit().constData(), 1);
    return std::setlocale(LC_NUMERIC, kCompiledName) && decimalMarkIsComma();
}
