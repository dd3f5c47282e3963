#pragma once
// The addresses of the project's own web pages (the maker's site, the forum, the review page, the
// maker's social pages and the tablet edition's page), kept in the resource "links" so that they
// change without a code change.

#include <QString>
#include <QUrl>

namespace links {

inline const QString kMakerWebPage = QStringLiteral("makerWebPage");
inline const QString kForum = QStringLiteral("forum");
inline const QString kReviewPage = QStringLiteral("reviewPage");
inline const QString kFacebookPage = QStringLiteral("facebookPage");
inline const QString kTwitterPage = QStringLiteral("twitterPage");
inline const QString kTabletEditionPage = QStringLiteral("tabletEditionPage");

// The page of that name; an empty address when the resource lacks it.
QUrl urlNamed(const QString& name);
// Opens the page of that name in the desktop's web browser. Without one (or without the page) an
// information alert says so and gives the address; false then.
bool openPageNamed(const QString& name);

}  // namespace links
