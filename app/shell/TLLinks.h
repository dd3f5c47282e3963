#pragma once
// The addresses of the project's own web pages (the maker's site, the forum, the review page),
// kept in the resource "links" so that they change without a code change.

#include <QString>
#include <QUrl>

namespace links {

inline const QString kMakerWebPage = QStringLiteral("makerWebPage");
inline const QString kForum = QStringLiteral("forum");
inline const QString kReviewPage = QStringLiteral("reviewPage");

// The page of that name; an empty address when the resource lacks it.
QUrl urlNamed(const QString& name);

}  // namespace links
