/*
 * Turns engine calls into notifications: functions with arguments pack them into a map, and two
 * local post helpers send the request with or without one. The info bar relies on that difference,
 * since one request name serves both showing and hiding. The keys written here are a contract with
 * whoever observes the requests, so both sides must change together.
 */
#include "util/TavRequests.h"

#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"

namespace {

void post(const QString& name, const QVariantMap& object)
{
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(name, object));
}

void post(const QString& name) { TavNotificationCenter::defaultCenter()->postNotification(TavNotification(name)); }

}  // namespace

void TavShowAlert(const QString& title, const QString& description)
{
    post(TavShowAlertRequest, {{QStringLiteral("title"), TavLocalization::tr("Alerts", title)},
                               {QStringLiteral("description"), TavLocalization::tr("Alerts", description)}});
}

void TavShowProgress(const QString& title, const QString& description, qint64 progressType, bool animated,
                     const TavProgressCompletion& completion)
{
    post(TavShowProgressRequest, {{QStringLiteral("title"), title},
                                  {QStringLiteral("description"), description},
                                  {QStringLiteral("progressType"), progressType},
                                  {QStringLiteral("animated"), animated},
                                  {QStringLiteral("completion"), QVariant::fromValue(completion)}});
}

void TavHideProgress() { post(TavHideProgressRequest); }

void TavShowInfoBar(const QString& text, bool autohide)
{
    post(TavInfoBarRequest, {{QStringLiteral("text"), text}, {QStringLiteral("autohide"), autohide}});
}

void TavHideInfoBar() { post(TavInfoBarRequest); }

void TavShowBrushPreview(const QVariantMap& dictionary, bool autohide)
{
    // The default goes in before the caller's entries because inserting a map overwrites equal
    // keys; the other order would discard the caller's own value.
    QVariantMap request{{QStringLiteral("autohide"), autohide}};
    request.insert(dictionary);
    post(TavShowBrushPreviewRequest, request);
}
