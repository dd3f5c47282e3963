#pragma once
// An active document whose root holds only the frames a test makes (bottom first), each a layer
// of one colour, for the dialogs that export the frames of a picture.

#include "tests/support/TemporarySettings.h"

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace framesfixture {

class FramesDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(timers);
    }
    void TearDown() override
    {
        TLModalRunner::shared().takePresentations();
        if (document) documents()->removeDocument(document);
        documents()->setActiveDocument(nullptr);
        TavTimerService::install(nullptr);
    }
    static std::shared_ptr<TLDocumentController> documents() { return TLDocumentController::sharedDocumentController(); }

    // A new active document of the size without any layer.
    void useDocumentOfSize(int width, int height, int resolution = 72)
    {
        if (document) documents()->removeDocument(document);
        image = TavImage3::createWithSize(TavSize(width, height));
        image->properties()->setIntegerForKey(resolution, QStringLiteral("resolution"));
        const auto root = image->rootLayers();
        for (const auto& merger : QList(root->mergersArray())) root->detachMerger(merger);
        document = TLDocument::create();
        document->setImage(image);
        documents()->addDocument(document);
        documents()->setActiveDocument(document);
    }
    // A frame on top: the picture filled with the colour inside the area (all of it by default).
    std::shared_ptr<TavMerger> addFrame(QColor color, QRect area = {}, int duration = 1)
    {
        QImage picture(int(image->size().width), int(image->size().height), QImage::Format_RGBA8888);
        picture.fill(Qt::transparent);
        const QRect filled = area.isNull() ? picture.rect() : area;
        for (int y = filled.top(); y <= filled.bottom(); ++y)
            for (int x = filled.left(); x <= filled.right(); ++x) picture.setPixelColor(x, y, color);
        const auto merger = image->layers().addLayerWithOSImageUndoTitle(picture, QStringLiteral("Frame"));
        if (duration != 1) merger->properties()->setFloatForKey(duration, TavMerger::kAnimationFrameDurationKey);
        return merger;
    }
    static void markAlwaysVisible(const std::shared_ptr<TavMerger>& merger) { merger->properties()->setFloatForKey(1, TavMerger::kAnimationAlwaysVisibleKey); }

    // Lets a movie writer's thread finish and report back on the main thread.
    template <typename Busy>
    static void waitWhile(Busy busy)
    {
        for (int spin = 0; spin < 2000 && busy(); ++spin) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    // The next panel run: accepted with the path chosen.
    static void answerPanelWith(const QString& path)
    {
        TLModalRunner::shared().scriptAnswer([path](QDialog& dialog) {
            auto& panel = static_cast<QFileDialog&>(dialog);
            if (panel.fileMode() == QFileDialog::Directory) panel.setDirectory(path);
            panel.selectFile(path);
            dialog.setResult(QDialog::Accepted);
        });
    }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> timers = TavVirtualTimerService::create();
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TLDocument> document;
    QTemporaryDir destinations;
};

}  // namespace framesfixture
