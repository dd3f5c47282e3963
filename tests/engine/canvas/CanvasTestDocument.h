#pragma once
// An active document for canvas tests: an image, its own notification centre and a canvas model,
// installed as the document controller for the lifetime of the object, plus a recorder of every
// notification on the document's centre and on the default centre.

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavNotificationCenter.h"

#include <QStringList>
#include <QVariantMap>

class CanvasTestDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();

    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }

    // Makes a document of the size the active one; without a size there is no active image.
    static std::shared_ptr<CanvasTestDocument> install(std::optional<TavSize> imageSize = TavSize(1000, 800))
    {
        auto document = std::make_shared<CanvasTestDocument>();
        if (imageSize) {
            document->image = TavImage3::createWithSize(*imageSize);
            document->image->properties()->addRangedPropertyWithKey(QStringLiteral("resolution"), QStringLiteral("Resolution"), 1, 10000,
                                                                    72, 1);
        }
        TavDocumentControllerInterface::setSharedDocumentController(document);
        return document;
    }
};

// One recorded notification: which centre, its name and its dictionary object.
struct PostedNotification {
    QString centre;
    QString name;
    QVariantMap object;
    bool hasObject = false;
    friend bool operator==(const PostedNotification&, const PostedNotification&) = default;
};

class NotificationRecorder {
public:
    explicit NotificationRecorder(const std::shared_ptr<TavNotificationCenter>& documentCenter)
    {
        listen(documentCenter, QStringLiteral("document"));
        listen(TavNotificationCenter::defaultCenter(), QStringLiteral("application"));
    }
    QList<PostedNotification> posted;

private:
    void listen(const std::shared_ptr<TavNotificationCenter>& center, const QString& label)
    {
        center->addObserverSelectorNameObject(
            TavObjectRef(m_token),
            [this, label](const TavNotification& n) { posted.append({label, n.name(), n.objectDictionary(), n.hasObject()}); }, QString());
    }
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};
