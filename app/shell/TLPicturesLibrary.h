#pragma once
// The picture library of this desktop: the user's Pictures folder. A picture added to it becomes
// a new file there and never replaces one: a name that is taken gets the first free counter
// ("Sketch 2.png"). The name is the document's, made safe for one file name first. Main thread.

#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pictures_library {

// The user's Pictures folder (the desktop's user folders say which).
QString picturesFolder();
// The name with "/" and NUL left out and without leading full stops, so that it names one visible
// file inside the folder; "Untitled" when nothing is left.
QString cleanedPictureName(const QString& name);
// Writes the data as a new file "<cleaned name>.<extension>" in the Pictures folder. The path
// written goes to writtenPath; a failure leaves no partial file behind.
std::optional<TavError> addPictureWithDataNameExtension(const QByteArray& data, const QString& name, const QString& extension,
                                                        QString* writtenPath = nullptr);

}  // namespace pictures_library
