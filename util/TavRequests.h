#pragma once
// Requests from the engine to the interface: alerts, progress sheets, the info bar and brush
// previews. Each is a notification on the default centre whose dictionary travels as the
// notification's object (the user info stays empty); the application shell observes them.
// Main thread only: delivery is synchronous, so the shell has reacted when a function returns.

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <functional>

// The work a progress sheet runs while it is up; its last step is TavHideProgress().
using TavProgressCompletion = std::function<void()>;
Q_DECLARE_METATYPE(TavProgressCompletion)

inline const QString TavShowAlertRequest = QStringLiteral("TavShowAlertRequest");
inline const QString TavShowProgressRequest = QStringLiteral("TavShowProgressRequest");
inline const QString TavHideProgressRequest = QStringLiteral("TavHideProgressRequest");
inline const QString TavInfoBarRequest = QStringLiteral("TavInfoBarRequest");
inline const QString TavShowBrushPreviewRequest = QStringLiteral("TavShowBrushPreviewRequest");
// Posted by long work with the fraction done (0..1) for a determinate progress sheet.
inline const QString TLProgressUpdate = QStringLiteral("TLProgressUpdate");

// {"title", "description"}, both looked up in the "Alerts" table (an unknown text stays as it is).
void TavShowAlert(const QString& title, const QString& description);
// {"title", "description", "progressType", "animated", "completion"}, texts as given.
// Progress types: 0 an alert instead of a sheet, 1 a spinning indicator, other values a bar.
void TavShowProgress(const QString& title, const QString& description, qint64 progressType, bool animated,
                     const TavProgressCompletion& completion);
void TavHideProgress();
// {"text", "autohide"}.
void TavShowInfoBar(const QString& text, bool autohide);
// A request without object: hide.
void TavHideInfoBar();
// The caller's dictionary with "autohide" added; a caller's own "autohide" wins.
void TavShowBrushPreview(const QVariantMap& dictionary, bool autohide);
