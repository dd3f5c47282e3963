/*
 * Prepares the application at launch and brings its documents back on screen. Construction clears
 * leftover temporary storage and registers the setting defaults, then
 * applicationDidFinishLaunching writes the values meant for a first launch. Restoration shows a
 * document through the shared TLAppController and afterwards opens the files that were held back
 * for it. Crash logging and the video memory query stand apart from that sequence.
 */
#include "app/shell/TLAppDelegate.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLAppController.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWidget>

#include <exception>
#include <utility>

namespace {
constexpr int kCursorShapeOnFirstLaunch = 1;
constexpr int kVideoRecordingQualityOnFirstLaunch = 0;
// GL_NVX_gpu_memory_info and GL_ATI_meminfo: free video memory in KiB.
constexpr GLenum kCurrentAvailableVideoMemoryNVX = 0x9049;
constexpr GLenum kTextureFreeMemoryATI = 0x87FC;
constexpr quint64 kBytesPerKiB = 1024;
}  // namespace

TLAppDelegate::TLAppDelegate()
{
    auto& storage = TavStorageManager::sharedInstance();
    storage.deleteTempFiles();
    storage.deleteReplacementDirectories();
    TLSettings::registerDefaults();
    TavSettings::registerDefaults();
    TLDocumentController::sharedDocumentController()->enableAutosaving(true);
    m_filesToBeOpened.clear();
}

void TLAppDelegate::applicationDidFinishLaunching()
{
    auto& settings = TLSettings::sharedInstance();
    settings.runHandlerOnFirstLaunch2_2_3([](bool firstLaunch) {
        if (firstLaunch) TLSettings::setIntegerForKey(kCursorShapeOnFirstLaunch, TLSettingCursorShapeKey);
    });
    settings.runHandlerOnFirstLaunch4_1([](bool firstLaunch) {
        if (firstLaunch) TLSettings::setIntegerForKey(kVideoRecordingQualityOnFirstLaunch, TLSettingVideoRecordingQualityKey);
    });
}

bool TLAppDelegate::applicationShouldHandleReopenHasVisibleWindows(bool hasVisibleWindows)
{
    if (!hasVisibleWindows && m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    return true;
}

void TLAppDelegate::handleDocumentRestoration()
{
    const auto documents = TLDocumentController::sharedDocumentController();
    // An active document takes precedence; otherwise the last active draft is selected and shown.
    // With no documents at all, only the held files are opened.
    if (const auto active = documents->activeDocument()) {
        displayUntitledDocument(active);
    } else if (!documents->documents().isEmpty()) {
        const auto& controller = TLAppController::sharedInstance();
        controller->showDocument(documents->selectDocument(documents->lastActiveDraft()));
    }
    // The list is emptied as it is handed over, so a later restoration does not open the same
    // files again.
    if (!m_filesAfterRestoring.isEmpty()) applicationOpenFiles(std::exchange(m_filesAfterRestoring, {}));
}

void TLAppDelegate::displayUntitledDocument(const std::shared_ptr<TLDocument>& document)
{
    const auto& controller = TLAppController::sharedInstance();
    // Does nothing while there is no main window to show the document in.
    if (document && controller->mainWindow()) controller->showDocument(document);
}

bool TLAppDelegate::configureCrashReporter(const QString& optionsPath)
{
    QFile file(optionsPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The file acts as a switch: it must hold a JSON object, but no value in it is read. At most
    // 64 KiB is taken, and an object cut off there does not parse.
    const QJsonDocument options = QJsonDocument::fromJson(file.read(64 * 1024));
    if (!options.isObject()) return false;
    TavBreadcrumbs::leave(QStringLiteral("Launch"));
    // An uncaught exception ends the process: the log keeps a last line saying so.
    static const std::terminate_handler previous = std::set_terminate([] {
        // The previous handler is a static set just once, so calling configureCrashReporter again
        // cannot make this handler its own predecessor and recurse.
        TavBreadcrumbs::leave(QStringLiteral("Terminated by an uncaught exception"));
        // A terminate handler must not return, so abort follows in case there was no previous
        // handler or it came back.
        if (previous) previous();
        std::abort();
    });
    return true;
}

quint64 TLAppDelegate::currentFreeVRAM()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // Zero stands for unknown: no current context, neither extension present, or no positive value
    // reported.
    if (!context) return 0;
    // The ATI query writes four integers, so the array must hold four even though only the first
    // is used.
    GLint free[4] = {0, 0, 0, 0};
    if (context->hasExtension("GL_NVX_gpu_memory_info")) context->functions()->glGetIntegerv(kCurrentAvailableVideoMemoryNVX, free);
    else if (context->hasExtension("GL_ATI_meminfo")) context->functions()->glGetIntegerv(kTextureFreeMemoryATI, free);
    // Widened before multiplying: 2097152 KiB is 2147483648 bytes, already too large for a 32-bit
    // signed integer.
    return quint64(std::max(free[0], 0)) * kBytesPerKiB;
}
